#pragma once

#include "engine/core/Math.h"

namespace Template::InputExtensionMethods {

// Per axis, the sign of (pointer position - clickPoint), both in pixels: 1, -1 or 0.
engine::Vector2 GetDragDirection(engine::Vector2 clickPoint);

}  // namespace Template::InputExtensionMethods
