#pragma once
// Internal to the tween module: the sines and cosines of the per-frame rotation work, without a
// call into the maths library. Tweens ask for angles that are small and bounded (a slerp's share
// of at most a quarter turn, a shake's few degrees), where a short polynomial gives the value to
// float precision: on [0, pi/2] the series below are off by less than 7e-10, well under float
// rounding, and [-pi, pi] folds onto that range exactly. Larger angles take the library's. The
// same polynomials on every platform also keep seeded runs alike whatever maths library a
// machine has.

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::tween_detail {

// Always inlined: called out of line, the values make a round trip through memory per call.
#define MF_TWEEN_INLINE inline __attribute__((always_inline))

// Four floats at once (GCC and Clang vector extensions: SSE on x86, NEON on ARM).
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

MF_TWEEN_INLINE Float4 Load4(const Vector4& v) {
  Float4 f;
  __builtin_memcpy(&f, &v, sizeof f);
  return f;
}

// The series' coefficients below, in the order they are taken (for sin: -1/3!, 1/5!, ... 1/13!;
// for cos: -1/2!, 1/4!, ... -1/14!), as one float or as four equal lanes.
template <class T>
struct SeriesCoefficients {
  T s1, s2, s3, s4, s5, s6;
  T c1, c2, c3, c4, c5, c6, c7;
};

constexpr SeriesCoefficients<float> kSeries1 = {
    -1.0f / 6.0f,     1.0f / 120.0f,      -1.0f / 5040.0f,     1.0f / 362880.0f,      -1.0f / 39916800.0f,
    1.0f / 6227020800.0f, -0.5f,          1.0f / 24.0f,        -1.0f / 720.0f,        1.0f / 40320.0f,
    -1.0f / 3628800.0f, 1.0f / 479001600.0f, -1.0f / 87178291200.0f};

// The four-lane work's constants, each one a whole vector (the same floats as kSeries1 and the
// scalar path's bounds). They are defined in TweenMath.cpp, out of sight where they are used: a
// vector constant the compiler can see is built from its scalar (a load and a shuffle every
// time), one it cannot is read whole as an operand of the multiply or add that needs it.
struct LaneConstants {
  SeriesCoefficients<Float4> series;
  Float4 one;
  Float4 small;      // 0.05: the shortest series' bound
  Float4 quarter;    // 0.25: the next one's
  Float4 pi;
  Float4 halfPi;
  Float4 halfAngle;  // radians per degree, halved
};
extern const LaneConstants kLanes;

// sin and cos of each lane of a, for 0 <= a <= pi/2: series to x^13 and x^14 (the next terms are
// below 7e-10 and 7e-11 at pi/2), summed in pairs so that the chain of dependent steps is short.
// T is float or Float4, with its coefficients k and its 1.
template <class T>
MF_TWEEN_INLINE void SinCosQuarter(T a, T& s, T& c, const SeriesCoefficients<T>& k, T one) {
  const T z = a * a;
  const T z2 = z * z;
  const T s01 = k.s1 + z * k.s2;
  const T s23 = k.s3 + z * k.s4;
  const T s45 = k.s5 + z * k.s6;
  s = a + a * z * (s01 + z2 * (s23 + z2 * s45));
  const T c01 = k.c1 + z * k.c2;
  const T c23 = k.c3 + z * k.c4;
  const T c45 = k.c5 + z * k.c6;
  c = one + z * (c01 + z2 * (c23 + z2 * (c45 + z2 * k.c7)));
}

// sin and cos of x (radians). Small angles, the most common, take shorter series.
MF_TWEEN_INLINE void SinCos(float x, float& s, float& c) {
  const float r = std::fabs(x);
  float sp, cp;
  if (r < 0.05f) {
    // A few degrees: series to x^5 and x^6 are off by under 2e-13 here.
    const float z = r * r;
    sp = r + r * z * (-1.0f / 6.0f + z * (1.0f / 120.0f));
    cp = 1.0f + z * (-0.5f + z * (1.0f / 24.0f - z * (1.0f / 720.0f)));
  } else if (r < 0.25f) {
    // Up to a quarter radian: series to x^9 and x^10 are off by under 1e-14 here.
    const float z = r * r;
    const float s3 = -1.0f / 5040.0f + z * (1.0f / 362880.0f);
    sp = r + r * z * (-1.0f / 6.0f + z * (1.0f / 120.0f + z * s3));
    const float c4 = 1.0f / 40320.0f - z * (1.0f / 3628800.0f);
    cp = 1.0f + z * (-0.5f + z * (1.0f / 24.0f + z * (-1.0f / 720.0f + z * c4)));
  } else if (r <= Mathf::PI) {
    // sin(pi - r) = sin r and cos(pi - r) = -cos r fold [0, pi] onto [0, pi/2].
    // r is a number here, so the smaller of the two needs no std::fmin (a library call).
    const float folded = Mathf::PI - r;
    SinCosQuarter(r < folded ? r : folded, sp, cp, kSeries1, 1.0f);
    cp = std::copysign(cp, 0.5f * Mathf::PI - r);
  } else {
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  s = std::copysign(sp, x);
  c = cp;
}

// Lane shuffles for the four-lane work below (GCC and Clang spell them differently).
#if defined(__clang__)
#define MF_TWEEN_SHUFFLE(v, a, b, c, d) __builtin_shufflevector(v, v, a, b, c, d)
#define MF_TWEEN_SHUFFLE2(v, w, a, b, c, d) __builtin_shufflevector(v, w, a, b, c, d)
#else
#define MF_TWEEN_SHUFFLE(v, a, b, c, d) __builtin_shuffle(v, Int4{a, b, c, d})
#define MF_TWEEN_SHUFFLE2(v, w, a, b, c, d) __builtin_shuffle(v, w, Int4{a, b, c, d})
#endif

// Whether every lane of a comparison's result is true, without taking the lanes out one by one
// (on SSE one instruction gathers the four signs).
MF_TWEEN_INLINE bool AllLanes(Int4 m) {
#if defined(__SSE__)
  return __builtin_ia32_movmskps(reinterpret_cast<Float4>(m)) == 0xf;
#else
  const Int4 half = m & MF_TWEEN_SHUFFLE(m, 2, 3, 0, 1);
  return (half & MF_TWEEN_SHUFFLE(half, 1, 0, 3, 2))[0] != 0;
#endif
}

// SinCos of four angles each under 0.05 in size (a shake's half-angles): the scalar path's
// shortest series (a - z b there is a + z (-b) here, the same float).
MF_TWEEN_INLINE void SinCosSmall(Float4 x, Float4& s, Float4& c) {
  const Int4 signBit = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  const SeriesCoefficients<Float4>& k = kLanes.series;
  const Float4 r = reinterpret_cast<Float4>(reinterpret_cast<Int4>(x) & ~signBit);
  const Float4 z = r * r;
  const Float4 sp = r + r * z * (k.s1 + z * k.s2);
  c = kLanes.one + z * (k.c1 + z * (k.c2 + z * k.c3));
  s = reinterpret_cast<Float4>((reinterpret_cast<Int4>(sp) & ~signBit) | (reinterpret_cast<Int4>(x) & signBit));
}

// SinCos of each lane on its own (some lane beyond a half turn), out of line: inlined, its lanes'
// trip through memory would give every caller a stack frame.
__attribute__((noinline)) void SinCosLaneByLane(Float4 x, Float4& s, Float4& c);

// SinCos of four angles in one pass.
MF_TWEEN_INLINE void SinCos(Float4 x, Float4& s, Float4& c) {
  const Int4 signBit = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  const SeriesCoefficients<Float4>& k = kLanes.series;
  const Float4 r = reinterpret_cast<Float4>(reinterpret_cast<Int4>(x) & ~signBit);
  if (AllLanes(r < kLanes.small)) {
    SinCosSmall(x, s, c);
    return;
  }
  if (AllLanes(r < kLanes.quarter)) {
    // Every lane within a quarter radian: the scalar path's series to x^9 and x^10, no fold.
    const Float4 z = r * r;
    const Float4 s3 = k.s3 + z * k.s4;
    const Float4 sp = r + r * z * (k.s1 + z * (k.s2 + z * s3));
    const Float4 c4 = k.c4 + z * k.c5;
    c = kLanes.one + z * (k.c1 + z * (k.c2 + z * (k.c3 + z * c4)));
    s = reinterpret_cast<Float4>((reinterpret_cast<Int4>(sp) & ~signBit) | (reinterpret_cast<Int4>(x) & signBit));
    return;
  }
  if (!AllLanes(r <= kLanes.pi)) {
    SinCosLaneByLane(x, s, c);
    return;
  }
  const Float4 folded = kLanes.pi - r;
  Float4 sp, cp;
  SinCosQuarter(r < folded ? r : folded, sp, cp, k, kLanes.one);
  const Int4 cosSign = reinterpret_cast<Int4>(kLanes.halfPi - r) & signBit;
  s = reinterpret_cast<Float4>((reinterpret_cast<Int4>(sp) & ~signBit) | (reinterpret_cast<Int4>(x) & signBit));
  c = reinterpret_cast<Float4>((reinterpret_cast<Int4>(cp) & ~signBit) | cosSign);
}

// The quaternion products below take the same products as the scalar forms, summed in one order
// for all lanes: the Euler rotation's sums are the scalar ones bit for bit, the product's differ
// from operator*'s only in rounding. A negated product is added where the scalar form subtracts.
MF_TWEEN_INLINE Float4 FlipSigns(Float4 v, Int4 mask) {
  return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) ^ mask);
}

// Radians per degree, halved: an Euler angle's half-angle.
constexpr float kHalfAngle = 0.5f * Mathf::Deg2Rad;

// Quaternion::Euler from the sines and cosines of the half-angles (x, y, z, 0) (see below).
MF_TWEEN_INLINE Float4 EulerFromSinCos(Float4 s, Float4 c);

// Quaternion::Euler (degrees: y, then x, then z about the fixed axes) as four lanes (x, y, z, w),
// with the three half-angle sines and cosines from one SinCos of four lanes; the degrees given as
// four lanes (x, y, z, 0) or as a Vector3.
MF_TWEEN_INLINE Float4 EulerRotation4Lanes(Float4 degrees) {
  Float4 s, c;
  SinCos(degrees * kLanes.halfAngle, s, c);
  return EulerFromSinCos(s, c);
}

MF_TWEEN_INLINE Float4 EulerRotation4(Vector3 degrees) { return EulerRotation4Lanes(Float4{degrees.x, degrees.y, degrees.z, 0.0f}); }

// The same for degrees given as four lanes (x, y, z, 0), every half-angle under 0.05 in size.
MF_TWEEN_INLINE Float4 EulerRotation4Small(Float4 degrees) {
  Float4 s, c;
  SinCosSmall(degrees * kLanes.halfAngle, s, c);
  return EulerFromSinCos(s, c);
}

MF_TWEEN_INLINE Float4 EulerFromSinCos(Float4 s, Float4 c) {
  // (0, sy, 0, cy) * (sx, 0, 0, cx) = (cy sx, sy cx, -sy sx, cy cx), with the products of zeros
  // left out; then that times (0, 0, sz, cz) = a cz + (ay, -ax, aw, -az) sz. Lanes are picked by
  // shuffles (s is lanes 0-3, c lanes 4-7), so nothing goes through memory.
  const Float4 ysc = FlipSigns(MF_TWEEN_SHUFFLE2(s, c, 5, 1, 1, 5), Int4{0, 0, INT32_MIN, 0});
  const Float4 xsc = MF_TWEEN_SHUFFLE2(s, c, 0, 4, 0, 4);
  const Float4 a = ysc * xsc;
  const Float4 turned = FlipSigns(MF_TWEEN_SHUFFLE(a, 1, 0, 3, 2), Int4{0, INT32_MIN, 0, INT32_MIN});
  return a * MF_TWEEN_SHUFFLE(c, 2, 2, 2, 2) + turned * MF_TWEEN_SHUFFLE(s, 2, 2, 2, 2);
}

MF_TWEEN_INLINE Quaternion EulerRotation(Vector3 degrees) {
  const Float4 q = EulerRotation4(degrees);
  return {q[0], q[1], q[2], q[3]};
}

// p * q as Quaternion operator* has it, in four lanes (x, y, z, w): w q + x (qw, -qz, qy, -qx)
// + y (qz, qw, -qx, -qy) + z (-qy, qx, qw, -qz), p's lanes spread by shuffles.
MF_TWEEN_INLINE Float4 Multiply4(Float4 p, Float4 q) {
  const Int4 sx = {0, INT32_MIN, 0, INT32_MIN}, sy = {0, 0, INT32_MIN, INT32_MIN}, sz = {INT32_MIN, 0, 0, INT32_MIN};
  return MF_TWEEN_SHUFFLE(p, 3, 3, 3, 3) * q + MF_TWEEN_SHUFFLE(p, 0, 0, 0, 0) * FlipSigns(MF_TWEEN_SHUFFLE(q, 3, 2, 1, 0), sx) +
         MF_TWEEN_SHUFFLE(p, 1, 1, 1, 1) * FlipSigns(MF_TWEEN_SHUFFLE(q, 2, 3, 0, 1), sy) +
         MF_TWEEN_SHUFFLE(p, 2, 2, 2, 2) * FlipSigns(MF_TWEEN_SHUFFLE(q, 1, 0, 3, 2), sz);
}

MF_TWEEN_INLINE Quaternion Multiply(Quaternion p, Float4 q) {
  const Float4 r = Multiply4(Float4{p.x, p.y, p.z, p.w}, q);
  return {r[0], r[1], r[2], r[3]};
}

#undef MF_TWEEN_SHUFFLE
#undef MF_TWEEN_SHUFFLE2
#undef MF_TWEEN_INLINE

}  // namespace engine::tween_detail
