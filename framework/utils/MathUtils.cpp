/*
 * Brings angles and fractions into one turn or one unit.
 */
#include "framework/utils/MathUtils.h"

#include <cmath>

namespace Template::MathUtils {

float Wrap180(float toWrap) {
  float r = std::fmod(toWrap, 360.0f);
  // The remainder lies strictly between -360 and 360, so a single shift is enough.
  if (r < -180.0f) return r + 360.0f;
  if (r > 180.0f) return r - 360.0f;
  return r;
}

float Wrap1(float toWrap) {
  float r = std::fmod(toWrap, 1.0f);
  return r < 0.0f ? r + 1.0f : r;
}

float GetFraction(float number) { return number - std::floor(number); }

float WrapAngle(float angle) {
  float r = std::fmod(angle, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

float UnwrapAngle(float angle) {
  if (angle >= 0.0f) return angle;
  // For -450 the remainder of 450 is 90, which gives 270.
  return 360.0f - std::fmod(-angle, 360.0f);
}

}  // namespace Template::MathUtils
