#pragma once

#include "framework/signals/ISignal.h"

namespace Template {

// The direction keys of one frame, as the signal sample sends them.
struct InputSignalData : ISignal {
  bool IsUp = false;
  bool IsDown = false;
  bool IsRight = false;
  bool IsLeft = false;
};

}  // namespace Template
