#pragma once
// A frame-time readout in the top-left corner of the screen, "16.7 ms (60 fps)", while `debug`
// is set. The frame time is smoothed: each frame it moves a tenth of the way to the real frame
// step, so it starts at 0 and shows large frame rates for its first frames.

#include <string>

#include "engine/core/Behaviour.h"

namespace Template {

class FPSDisplay : public engine::Behaviour {
 public:
  // Set in the scene; with it off the component neither measures nor draws.
  bool debug = false;
  // The smoothed frame time, seconds of real time.
  float deltaTime = 0.0f;

  // The label's text for the current frame time.
  std::string Readout() const;

 protected:
  void Update() override;
  // Drawn after the frame's updates, as an immediate label for this frame only.
  void LateUpdate() override;
};

}  // namespace Template
