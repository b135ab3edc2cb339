/*
 * Does the heavier arithmetic for rotations, 4x4 matrices, planes, bounds and damped motion.
 * Matrices are stored by column, so r(row, column) is m[column][row], and vectors multiply on the
 * right. Rotations are kept as quaternions and reach matrix form through TRS, which eulerAngles
 * also uses to read angles back. Angles passed in or returned are in degrees, with radians used
 * inside. Nothing is remembered between calls: smoothed motion keeps its velocity in a variable
 * the caller owns and must pass again each step.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  // A zero axis names no direction, so the result is no turn at all.
  if (n.sqrMagnitude() == 0.0f) return identity();
  // A quaternion holds half the angle: 90 degrees about (0, 1, 0) gives (0, 0.707, 0, 0.707).
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The rightmost factor acts first: z, then x, then y. eulerAngles() takes apart a matrix built
  // in this order, so the two must change together.
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

namespace {
// Expects three perpendicular unit axes that form a rotation, not a mirror image. Each branch
// solves first for a component that is well away from zero, and s is four times that component, so
// the divisions stay accurate. The identity basis has trace 3, so s = 4 and w = 1. A half turn
// about y has trace -1 and m11 = 1, so the third branch gives s = 4 and y = 1.
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
  // Columns x, y, z of a rotation matrix.
  float m00 = x.x, m10 = x.y, m20 = x.z;
  float m01 = y.x, m11 = y.y, m21 = y.z;
  float m02 = z.x, m12 = z.y, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = forward.normalized();
  if (z.sqrMagnitude() == 0.0f) return identity();
  Vector3 x = Vector3::Cross(up, z);
  // Also catches a zero up vector, which gives the same empty cross product.
  if (x.sqrMagnitude() < 1e-12f) {
    // Forward along up: any perpendicular right will do; keep it stable.
    x = Vector3::Cross(std::fabs(z.y) < 0.99f ? Vector3::up() : Vector3::forward(), z);
  }
  x = x.normalized();
  // Up is rebuilt from the other two axes, so the caller's up need not be perpendicular to
  // forward; it only picks the roll.
  Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // Opposite vectors have no cross product to serve as an axis, and 1 + d would be near zero. Any
  // axis perpendicular to a gives a valid half turn; the second choice covers a lying along right.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
  // quaternion up to a scale that normalizing removes. From x to y this is (0, 0, 1, 1), then (0,
  // 0, 0.707, 0.707), a 90 degree turn.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// t is not clamped, so values outside 0..1 carry on along the same arc.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches zero and the division below would lose
  // precision, so a normalized straight blend stands in for the arc.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float wa, wb;
  if (t == 1.0f || t == 0.0f) {
    // At an end the weights are exact without the angle: sin(0) / s is +0 and sin(theta) / s is
    // 1 (theta > 0.03 here, so s > 0), and at t = ±0 the far weight is t itself. A rig at full
    // weight and an additive layer at full weight ask for these every frame.
    wa = t == 1.0f ? 0.0f : 1.0f;
    wb = t == 1.0f ? 1.0f : t;
  } else {
    float theta = std::acos(d);
    float s = std::sin(theta);
    // With theta at 90 degrees and t = 0.5, both weights are sin(45) / 1 = 0.707.
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

// Does the part of SlerpUnclamped that does not depend on t, so many fractions of one pair share a
// single acos and sin. The sign flip and the 0.9995 threshold must match that function, or the two
// would give different rotations for the same input.
SlerpSpan SlerpSpan::Between(Quaternion a, Quaternion b) {
  SlerpSpan span;
  float d = Quaternion::Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  span.from = a;
  span.to = b;
  if (d > 0.9995f) {
    span.near = true;
    span.step = {b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w};
    // a + step * t keeps each component of a (a zero's sign decided by step's) when every step
    // component is a zero and t is positive.
    const Quaternion& st = span.step;
    span.still = st.x == 0.0f && st.y == 0.0f && st.z == 0.0f && st.w == 0.0f;
    if (span.still) span.held = Quaternion{a.x + st.x, a.y + st.y, a.z + st.z, a.w + st.w}.normalized();
    return span;
  }
  // d is at most 0.9995 here, so sine is above zero and AtAnyFraction can divide by it.
  span.angle = std::acos(d);
  span.sine = std::sin(span.angle);
  return span;
}

// Uses the general formulas for whatever t it gets, with no clamping and no shortcut at 0 or 1. A
// near span has no angle or sine set by Between, so it must take the step branch.
Quaternion SlerpSpan::AtAnyFraction(float t) const {
  const Quaternion& a = from;
  if (near) return Quaternion{a.x + step.x * t, a.y + step.y * t, a.z + step.z * t, a.w + step.w * t}.normalized();
  const Quaternion& b = to;
  float wa = std::sin((1.0f - t) * angle) / sine, wb = std::sin(t * angle) / sine;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Cheaper than Slerp, but the turn is not at constant speed: it runs faster around the middle,
// more so for wide angles.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q zero degrees apart, and the cap keeps rounding from pushing
  // acos out of its domain.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Differences under about 0.16 degrees are reported as exactly 0.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and lands exactly on the target once the remaining angle reads as 0.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
  // turns away from the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  Matrix4x4 r = Matrix4x4::Rotate(normalized());
  auto wrap = [](float deg) {
    float d = std::fmod(deg, 360.0f);
    // Brings angles into 0..360, so -30 becomes 330. A tiny negative angle plus 360 can round to
    // 360 itself, which the return turns into 0.
    if (d < 0.0f) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
  };
  // In a y-x-z rotation this entry is -sin(x). Rounding can take it just past 1, where asin would
  // return NaN.
  float sx = Mathf::Clamp(-r(1, 2), -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Past about 89.7 degrees of x, cos(x) is almost zero and so are both arguments of each atan2,
  // leaving y and z without meaning.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r(0, 2), r(2, 2));
    ez = std::atan2(r(1, 0), r(1, 1));
  } else {
    // Gimbal lock: the z turn folds into y.
    ey = std::atan2(-r(2, 0), r(0, 0));
    ez = 0.0f;
  }
  return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
}

Matrix4x4 Matrix4x4::Identity() {
  Matrix4x4 r;
  // Only the diagonal is written; the rest relies on a new matrix starting as zeros.
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = Identity();
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }

// Equals translate * rotate * scale, so a point is scaled first and moved last. q must have unit
// length, since nothing here normalizes it; eulerAngles() does so before calling Rotate().
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  // Every entry written once, the rotation's columns scaled as they are made.
  Matrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = (2 * (xy + wz)) * s.x;
  r.m[0][2] = (2 * (xz - wy)) * s.x;
  r.m[1][0] = (2 * (xy - wz)) * s.y;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = (2 * (yz + wx)) * s.y;
  r.m[2][0] = (2 * (xz + wy)) * s.z;
  r.m[2][1] = (2 * (yz - wx)) * s.z;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  r.m[3][3] = 1.0f;
  return r;
}

// Looks along +z: w receives z, and depth n..f maps to -1..1. With n = 1 and f = 3 the two depth
// terms are 2 and -3, so z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1. n and f
// must differ, and aspect must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
  Matrix4x4 r;
  float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
  r(0, 0) = t / aspect;
  r(1, 1) = t;
  r(2, 2) = (f + n) / (f - n);
  r(2, 3) = -2.0f * f * n / (f - n);
  r(3, 2) = 1.0f;
  return r;
}

// Maps each range to -1..1: with l = 0 and rt = 10, x is scaled by 0.2 and shifted by -1, so 0
// becomes -1 and 10 becomes 1. The ends of a range must differ.
Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r = Identity();
  r(0, 0) = 2.0f / (rt - l);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 1) = 2.0f / (t - b);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 2) = 2.0f / (f - n);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // Column c of the product is the sum over k of this matrix's column k times o(k, c): one lane
  // per row, the terms added in the order of the plain scalar sum (from zero, k = 0..3), so the
  // result is the same to the bit, signed zeros included, in a quarter of the operations.
  typedef float Column __attribute__((vector_size(16)));
  Column a[4];
  // Copying, rather than casting the pointer, puts no 16-byte alignment demand on m.
  std::memcpy(a, m, sizeof a);
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    Column sum = {0.0f, 0.0f, 0.0f, 0.0f};
    sum += a[0] * o.m[c][0];
    sum += a[1] * o.m[c][1];
    sum += a[2] * o.m[c][2];
    sum += a[3] * o.m[c][3];
    std::memcpy(r.m[c], &sum, sizeof sum);
  }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// The full projective form, needed for perspective matrices. A result with w = 0 has no finite
// point and comes back as the zero vector.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = (*this) * Vector4(p, 1.0f);
  float w = r.w != 0.0f ? 1.0f / r.w : 0.0f;
  return {r.x * w, r.y * w, r.z * w};
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is (0, 0, 0,
// 1), as TRS makes it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, as suits directions and offsets. Scale still applies, so a
// unit vector may not stay one.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

// Builds the matrix of cofactors, already transposed, and divides it by the determinant. The flat
// indices work for storage by row or by column, because transposing the input just transposes the
// inverse.
Matrix4x4 Matrix4x4::inverse() const {
  const float* a = data();
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first four stored values, reusing the cofactors above. For a uniform scale
  // of 2, inv[0] is 4 and the determinant is 8, so the first entry becomes 0.5.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A singular matrix yields a default matrix, not an error; only an exact zero counts.
  if (det == 0.0f) return r;
  det = 1.0f / det;
  float* o = &r.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * det;
  return r;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float vdot = Vector3::Dot(ray.direction, normal);
  // The plane is the set of points where dot(p, normal) + distance = 0. From (0, 5, 0) straight
  // down to the plane y = 0, vdot is -1 and ndot is -5, so enter is 5.
  float ndot = -Vector3::Dot(ray.origin, normal) - distance;
  if (std::fabs(vdot) < 1e-12f) {
    enter = 0.0f;
    return false;
  }
  enter = ndot / vdot;
  // enter counts in lengths of ray.direction. A plane behind the origin returns false but still
  // leaves its negative distance in enter; an origin on the plane also returns false.
  return enter > 0.0f;
}

void Bounds::Encapsulate(Vector3 p) {
  // Works on corners, then goes back to center and half size. A box from -1 to 1 on x that takes
  // in x = 3 gets center 1 and extent 2.
  Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  // Points on the faces count as inside.
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

namespace {

// The exact step of a critically damped spring of angular frequency 2 / smoothTime:
// x(t) = (c + (v + w c) t) e^(-w t), with c the offset from the target. The speed cap shortens
// the offset the spring sees, so it never asks for more than maxSpeed.
Vector3 SmoothDampStep(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
  // Written as a negation so that NaN stops here too; velocity is left as it was.
  if (!(deltaTime > 0.0f)) return current;
  // Keeps omega finite when the caller passes zero or a negative time.
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = std::exp(-omega * deltaTime);
  Vector3 change = current - target;
  const Vector3 goal = target;
  const float maxChange = maxSpeed * smoothTime;
  // An infinite maxSpeed never passes the comparison, and a negative one skips the cap.
  if (maxChange >= 0.0f && change.sqrMagnitude() > maxChange * maxChange) change = change.normalized() * maxChange;
  // Moves the working target to match the shortened offset; goal keeps the real one for the
  // overshoot test.
  target = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  // This is the derivative of x(t) at the end of the step, and must use the old velocity still
  // inside temp. From 0 to 10 at rest with smoothTime 1 and deltaTime 0.5: omega is 2, decay
  // 0.368, change and temp both -10, so velocity becomes 7.36 and output 10 - 20 * 0.368 = 2.64.
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Past the goal (a large step or a capped offset): stop on it rather than swing back.
  if (Vector3::Dot(goal - current, output - goal) > 0.0f) {
    output = goal;
    // Otherwise the leftover speed would carry the next step past the goal.
    velocity = Vector3::zero();
  }
  return output;
}

}  // namespace

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // Runs on the x axis alone; y and z start at zero and stay there.
  Vector3 velocity{currentVelocity, 0, 0};
  Vector3 out = SmoothDampStep({current, 0, 0}, {target, 0, 0}, velocity, smoothTime, maxSpeed, deltaTime);
  currentVelocity = velocity.x;
  return out.x;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  Vector3 velocity(currentVelocity);
  // Both axes go through one step, so the speed cap limits the length of the motion and keeps its
  // direction, which two scalar calls would not.
  Vector3 out = SmoothDampStep(Vector3(current), Vector3(target), velocity, smoothTime, maxSpeed, deltaTime);
  currentVelocity = Vector2(velocity);
  return Vector2(out);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  return SmoothDampStep(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
