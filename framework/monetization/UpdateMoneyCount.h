#pragma once

#include "framework/signals/ISignal.h"

namespace Template {

// Published and handled by the UI effects sample only.
struct UpdateMoneyCount : ISignal {
  int Count = 0;
};

}  // namespace Template
