#pragma once
// The cursor on the UI: a hand image that follows the pointer, showing `handDown` while the
// pointer is up. It puts itself last among its siblings when it starts, so it is drawn over the
// screen it lives on.

#include "engine/core/Object.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace game {

class HandFollower : public Template::Injected<HandFollower> {
 public:
  engine::Ref<engine::ui::RectTransform> handUp;  // not read
  engine::Ref<engine::ui::RectTransform> handDown;
  engine::Ref<engine::ui::Canvas> _canvas;

 protected:
  void OnSyncStart() override;
  void Update() override;
};

}  // namespace game
