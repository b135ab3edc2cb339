#pragma once
// The level progress bar: a bar whose width is the progress's share of its full width (measured
// once, when the component wakes), between the current and the next level's numbers.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "framework/ui/UiProgressData.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Template {

class UiProgressViewBar : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::ui::Text> _currentLevelText;
  engine::Ref<engine::ui::Text> _nextLevelText;
  engine::Ref<engine::ui::RectTransform> _bar;

  // Sets the bar's width (the fraction held to 0..1: a bar never grows past its track or turns
  // inside out) and writes both numbers.
  void UpdateData(const UiProgressData& data);
  float totalBarLength() const { return _totalBarLength; }

 protected:
  void Awake() override;

 private:
  float _totalBarLength = 0.0f;
};

}  // namespace Template
