#pragma once
// Wrapping of angles (degrees) and of fractions. "Remainder" is the truncated remainder, with
// the sign of the dividend, as fmod gives it.

namespace Template::MathUtils {

// Into [-180, 180]: 190 -> -170, -190 -> 170, 540 -> 180, -540 -> -180.
float Wrap180(float toWrap);
// Into [0, 1): -0.25 -> 0.75. (A tiny negative rounds to 1 when 1 is added.)
float Wrap1(float toWrap);
// number - floor(number): 2.75 -> 0.75, -0.25 -> 0.75.
float GetFraction(float number);
// Positive angles into (-180, 180]; negative remainders stay as they are: 190 -> -170, -190 -> -190.
float WrapAngle(float angle);
// Negative angles into (0, 360]: -90 -> 270, -360 -> 360; others unchanged.
float UnwrapAngle(float angle);

}  // namespace Template::MathUtils
