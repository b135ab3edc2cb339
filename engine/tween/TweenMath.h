#pragma once
// Internal to the tween module: the sines and cosines of the per-frame rotation work, without a
// call into the maths library. Tweens ask for angles that are small and bounded (a slerp's share
// of at most a quarter turn, a shake's few degrees), where a short polynomial gives the value to
// float precision, with fewer terms the smaller the angle: every series below is off by less
// than 7e-10, well under float rounding, and [-pi, pi] folds onto [0, pi/2] exactly. Larger
// angles take the library's. The same polynomials on every platform also keep seeded runs alike
// whatever maths library a machine has.

#include <cmath>

#include "engine/core/Math.h"

namespace engine::tween_detail {

// Always inlined: called out of line, the values make a round trip through memory per call.
#define MF_TWEEN_INLINE inline __attribute__((always_inline))

// sin and cos of x (radians).
MF_TWEEN_INLINE void SinCos(float x, float& s, float& c) {
  float a = std::fabs(x);
  if (!(a <= Mathf::PI)) {
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  const float z0 = a * a;
  if (a < 0.05f) {
    // A few degrees: series to x^5 and x^6 are off by under 2e-13 here.
    const float sp = a + a * z0 * (-1.0f / 6.0f + z0 * (1.0f / 120.0f));
    const float cp = 1.0f + z0 * (-0.5f + z0 * (1.0f / 24.0f - z0 * (1.0f / 720.0f)));
    s = x < 0.0f ? -sp : sp;
    c = cp;
    return;
  }
  if (a < 0.25f) {
    // Up to a quarter radian: series to x^9 and x^10 are off by under 3e-11 here.
    const float s3 = -1.0f / 5040.0f + z0 * (1.0f / 362880.0f);
    const float sp = a + a * z0 * (-1.0f / 6.0f + z0 * (1.0f / 120.0f + z0 * s3));
    const float c4 = 1.0f / 40320.0f - z0 * (1.0f / 3628800.0f);
    const float cp = 1.0f + z0 * (-0.5f + z0 * (1.0f / 24.0f + z0 * (-1.0f / 720.0f + z0 * c4)));
    s = x < 0.0f ? -sp : sp;
    c = cp;
    return;
  }
  // sin(pi - a) = sin a, cos(pi - a) = -cos a.
  const bool far = a > 0.5f * Mathf::PI;
  if (far) a = Mathf::PI - a;
  const float z = far ? a * a : z0;
  const float z2 = z * z;
  // Series to x^13 and x^14 (the next terms are below 7e-10 and 7e-11 at pi/2), summed in pairs
  // so that the chain of dependent steps stays short.
  const float s01 = -1.0f / 6.0f + z * (1.0f / 120.0f);
  const float s23 = -1.0f / 5040.0f + z * (1.0f / 362880.0f);
  const float s45 = -1.0f / 39916800.0f + z * (1.0f / 6227020800.0f);
  const float sp = a + a * z * (s01 + z2 * (s23 + z2 * s45));
  const float c01 = -0.5f + z * (1.0f / 24.0f);
  const float c23 = -1.0f / 720.0f + z * (1.0f / 40320.0f);
  const float c45 = -1.0f / 3628800.0f + z * (1.0f / 479001600.0f);
  const float c6 = -1.0f / 87178291200.0f;
  const float cp = 1.0f + z * (c01 + z2 * (c23 + z2 * (c45 + z2 * c6)));
  s = x < 0.0f ? -sp : sp;
  c = far ? -cp : cp;
}

// Quaternion::Euler (degrees: y, then x, then z about the fixed axes), with the three half-angle
// sines and cosines from SinCos.
MF_TWEEN_INLINE Quaternion EulerRotation(Vector3 degrees) {
  const float k = 0.5f * Mathf::Deg2Rad;
  float sx, cx, sy, cy, sz, cz;
  SinCos(degrees.x * k, sx, cx);
  SinCos(degrees.y * k, sy, cy);
  SinCos(degrees.z * k, sz, cz);
  // (0, sy, 0, cy) * (sx, 0, 0, cx) * (0, 0, sz, cz), with the products of zeros left out.
  const float ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;
  return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
}

#undef MF_TWEEN_INLINE

}  // namespace engine::tween_detail
