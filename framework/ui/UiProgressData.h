#pragma once

#include <cstdint>

namespace Template {

// What the level progress bar shows.
struct UiProgressData {
  bool IsActiveView = false;   // whether the panel is shown
  float ProgressProc = 0.0f;   // a fraction, 0 to 1
  int32_t CurrentLevel = 0;
  int32_t NextLevel = 0;
};

}  // namespace Template
