#pragma once
// Rounding, clamping and comparisons with zero on single floats.

#include <cmath>

#include "engine/core/Math.h"

namespace Template::FloatExtensionMethods {

// The nearest whole number, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), whatever the FPU's rounding mode. Beyond the int range it saturates; NaN gives 0.
int RoundToInt(float f);

constexpr float Clamp(float f, float min, float max) { return f < min ? min : (f > max ? max : f); }
constexpr float Clamp01(float f) { return Clamp(f, 0.0f, 1.0f); }
inline float Abs(float f) { return std::fabs(f); }

// Against the smallest positive float, so only an exact zero (of either sign) counts as zero.
inline bool IsEqualToZero(float floatA) { return std::fabs(floatA) < engine::Mathf::Epsilon; }
// Strictly above that smallest float: it is itself neither equal nor not equal to zero.
inline bool NotEqualToZero(float floatA) { return engine::Mathf::Epsilon < std::fabs(floatA); }

}  // namespace Template::FloatExtensionMethods
