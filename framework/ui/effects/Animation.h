#pragma once
// Drives the width of `rectTransform` from `currentRange`, a 0-to-1 share of the full width
// (this element's own width when it starts). The height is always 30 units. `currentRange` is the
// value to animate: a tween through Tweens::ToFloat, or anything that writes it each frame.

#include "framework/di/Injected.h"

namespace engine::ui {
class RectTransform;
}

namespace Template {

class Animation : public Injected<Animation> {
 public:
  static constexpr float kHeight = 30.0f;

  float currentRange = 1.0f;
  engine::Ref<engine::ui::RectTransform> rectTransform;
  float size = 0.0f;  // the full width, measured at start

 protected:
  void OnSyncStart() override;
  void Update() override;
};

}  // namespace Template
