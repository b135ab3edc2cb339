#pragma once
// Drives the width of `rectTransform` from `currentRange`, a 0-to-1 share of the full width
// (this element's own width when it starts). The height is always 30 units. `currentRange` is the
// value to animate: a curve animation binds it by that name, a tween writes it through
// Tweens::ToFloat.

#include "engine/animation/IAnimatedFloats.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class RectTransform;
}

namespace Template {

class Animation : public Injected<Animation>, public engine::IAnimatedFloats {
 public:
  static constexpr float kHeight = 30.0f;

  float* AnimatedFloat(std::string_view name) override { return name == "currentRange" ? &currentRange : nullptr; }

  float currentRange = 1.0f;
  engine::Ref<engine::ui::RectTransform> rectTransform;
  float size = 0.0f;  // the full width, measured at start

 protected:
  void OnSyncStart() override;
  void Update() override;
};

}  // namespace Template
