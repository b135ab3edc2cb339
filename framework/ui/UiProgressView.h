#pragma once
// The level progress panel. Nothing in the framework publishes progress: a feature that wants
// the bar calls SignalOnEvent with its record.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "framework/ui/UiProgressData.h"

namespace engine {
class GameObject;
}

namespace Template {

class UiProgressViewBar;

class UiProgressView : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> _panel;
  engine::Ref<UiProgressViewBar> _viewBar;

  // Shows or hides the panel, then updates the bar (also while hidden).
  void SignalOnEvent(const UiProgressData& data);
};

}  // namespace Template
