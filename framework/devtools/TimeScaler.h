#pragma once
// A knob for the game's time scale while developing: set `timeScale` (0 to 1) and call
// OnValueChangedCallback, as an inspector does when the field changes. Nothing calls it at run
// time, so the component alone changes nothing.

#include "engine/core/Behaviour.h"

namespace Template {

class TimeScaler : public engine::Behaviour {
 public:
  float timeScale = 1.0f;

  // The engine's time scale := timeScale (a negative one is refused by the engine, with a warning).
  void OnValueChangedCallback();
};

}  // namespace Template
