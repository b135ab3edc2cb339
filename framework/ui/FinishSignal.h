#pragma once

#include "framework/signals/ISignal.h"

namespace Template {

// Published once when a level ends; the level-end handler switches to the result screen.
struct FinishSignal : ISignal {
  bool IsWin = false;
  int AmountOfPoints = 0;
  bool ShowPoints = false;
};

}  // namespace Template
