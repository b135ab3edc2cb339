#pragma once
// A short scale punch of its button on every click, restarted from the rest scale by a click that
// comes while one runs.

#include "engine/tween/Tween.h"
#include "framework/di/Injected.h"

namespace Template {

class ButtonPunch : public Injected<ButtonPunch> {
 public:
  float power = 0.05f;  // added to each scale axis at the punch's height
  float time = 0.1f;    // seconds
  engine::Tween animation;

 protected:
  void OnSyncStart() override;

 private:
  void Punch();
};

}  // namespace Template
