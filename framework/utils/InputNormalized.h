#pragma once

#include "engine/core/Math.h"

namespace Template::InputNormalized {

// The pointer position as a fraction of the screen: (x / width, y / height), 0..1 on screen,
// origin at the bottom-left.
engine::Vector2 GetMousePos();

}  // namespace Template::InputNormalized
