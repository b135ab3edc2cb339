#pragma once
// Keeps its element beside a content area whose width changes: at x = the content's width + 600
// (or, while the content's width is negative, at the width of `maxSize`), y = 0. It logs both
// widths, plus 300, every frame.

#include "framework/di/Injected.h"

namespace engine::ui {
class RectTransform;
}

namespace Template {

class PivotAncoredPosition : public Injected<PivotAncoredPosition> {
 public:
  static constexpr float kGap = 600.0f;
  static constexpr float kLogged = 300.0f;

  static void Declare(Declarer<PivotAncoredPosition>& d);

  // Scene data.
  engine::Ref<engine::ui::RectTransform> content;
  engine::Ref<engine::ui::RectTransform> maxSize;
  // This component's own element (it hides Component::transform() inside this class).
  engine::Ref<engine::ui::RectTransform> transform;

 protected:
  void Update() override;
};

}  // namespace Template
