#pragma once

#include "engine/core/Math.h"

namespace Template::ColorExtensionMethods {

// An opaque colour from a random point v on the unit sphere (the shared random source): each
// channel is 3 * v's component clamped to minClamp..1, so colours lean bright and saturated.
// `color` is not read; it only lets the call hang off an existing colour.
engine::Color MakeRandomColor(engine::Color color, float minClamp);

}  // namespace Template::ColorExtensionMethods
