#pragma once

#include "framework/signals/ISignal.h"

namespace Template {

// Published by the start menu when the player starts the level.
struct OnStartLevel : ISignal {};

}  // namespace Template
