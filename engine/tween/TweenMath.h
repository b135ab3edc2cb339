#pragma once
// Internal to the tween module: the sines and cosines of the per-frame rotation work, without a
// call into the maths library. Tweens ask for angles that are small and bounded (a slerp's share
// of at most a quarter turn, a shake's few degrees), where a short polynomial gives the value to
// float precision: on [0, pi/2] the truncated series are off by under 7e-10, well below float
// rounding, and [-pi, pi] folds onto that range exactly. Larger angles take the library's.

#include <cmath>

#include "engine/core/Math.h"

namespace engine::tween_detail {

// sin and cos of x (radians).
inline void SinCos(float x, float& s, float& c) {
  float a = std::fabs(x);
  if (!(a <= Mathf::PI)) {
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  // sin(pi - a) = sin a, cos(pi - a) = -cos a.
  const bool far = a > 0.5f * Mathf::PI;
  if (far) a = Mathf::PI - a;
  const float z = a * a;
  // Series to x^13 and x^14: the next terms are below 7e-10 and 7e-11 at pi/2.
  float sp = 1.0f / 6227020800.0f;
  sp = sp * z - 1.0f / 39916800.0f;
  sp = sp * z + 1.0f / 362880.0f;
  sp = sp * z - 1.0f / 5040.0f;
  sp = sp * z + 1.0f / 120.0f;
  sp = sp * z - 1.0f / 6.0f;
  sp = a + a * z * sp;
  float cp = -1.0f / 87178291200.0f;
  cp = cp * z + 1.0f / 479001600.0f;
  cp = cp * z - 1.0f / 3628800.0f;
  cp = cp * z + 1.0f / 40320.0f;
  cp = cp * z - 1.0f / 720.0f;
  cp = cp * z + 1.0f / 24.0f;
  cp = cp * z - 0.5f;
  cp = 1.0f + z * cp;
  s = x < 0.0f ? -sp : sp;
  c = far ? -cp : cp;
}

// Quaternion::Euler (degrees: y, then x, then z about the fixed axes), with the three half-angle
// sines and cosines from SinCos.
inline Quaternion EulerRotation(Vector3 degrees) {
  const float k = 0.5f * Mathf::Deg2Rad;
  float sx, cx, sy, cy, sz, cz;
  SinCos(degrees.x * k, sx, cx);
  SinCos(degrees.y * k, sy, cy);
  SinCos(degrees.z * k, sz, cz);
  return Quaternion{0.0f, sy, 0.0f, cy} * Quaternion{sx, 0.0f, 0.0f, cx} * Quaternion{0.0f, 0.0f, sz, cz};
}

}  // namespace engine::tween_detail
