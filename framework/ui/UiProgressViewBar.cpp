/*
 * Turns a progress record into a bar width and two level texts, scaling from the width measured in
 * Awake.
 */
#include "framework/ui/UiProgressViewBar.h"

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"

namespace Template {

void UiProgressViewBar::Awake() {
  // Has to be measured before UpdateData resizes this same rect, or a shortened bar would count as
  // the full length.
  if (engine::ui::RectTransform* bar = _bar.get()) _totalBarLength = bar->rect().width;
}

void UiProgressViewBar::UpdateData(const UiProgressData& data) {
  if (engine::ui::RectTransform* bar = _bar.get()) {
    float fraction = std::isnan(data.ProgressProc) ? 0.0f : engine::Mathf::Clamp01(data.ProgressProc);
    // With a full length of 200, a progress of 0.25 gives 50 and 1.7 is held to 200.
    bar->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, _totalBarLength * fraction);
  }
  if (engine::ui::Text* t = _currentLevelText.get()) t->SetText(std::to_string(data.CurrentLevel));
  if (engine::ui::Text* t = _nextLevelText.get()) t->SetText(std::to_string(data.NextLevel));
}

}  // namespace Template
