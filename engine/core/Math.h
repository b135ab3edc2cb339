#pragma once
// Value types of the engine: vectors, quaternions, matrices, colours, rays, planes, rectangles.
// Conventions: left-handed, y up, z forward, x right; angles in degrees at the API; Euler angles
// apply z, then x, then y (roll, pitch, yaw). Matrices are column-major (m[column][row]) so
// they can be handed to GL as they are.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (denormal), as the helpers that compare with zero expect.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Extrapolates outside 0 to 1: from 0 to 10, t = 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: (10, 0, 2.5) gives -7.5 / -10 = 0.75. An empty range returns 0
// rather than dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Lands exactly on the target once within reach, so callers may compare with ==. A negative
// maxDelta moves away from it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// floor, unlike truncation, wraps negatives upward: Repeat(-30, 360) is -30 + 360 = 330. length
// must be positive. The clamp catches rounding just outside the range, so the result can equal
// length.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// The shortest signed turn, above -180 and up to 180. From 350 to 10 the wrapped difference is 20;
// from 10 to 350 it is 340, which becomes -20.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
// Takes the short way round, and the result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Eases in and out with 3t² - 2t³, whose slope is zero at both ends: t = 0.25 becomes 0.15625.
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f);
}
// Ties go to the even neighbour, like the banker's rounding the game's numbers expect.
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(static_cast<double>(f))); }
// Rounds toward minus infinity: -1.5 gives -2, where a bare cast would give -1. The value must fit
// an int, since converting a larger one is undefined.
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
// A critically damped follow of `target`: reaches it in about `smoothTime` seconds without
// overshooting, its speed capped at `maxSpeed`. `currentVelocity` is the follow's state, kept by
// the caller between frames. A step of 0 (or less) changes nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed = Infinity, float deltaTime = 1.0f / 60.0f);
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are merely compared; compare it with a squared limit.
  float sqrMagnitude() const { return x * x + y * y; }
  // Vectors of length 1e-5 or less become zero instead of being blown up from rounding noise.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  // Multiplies component by component; it is not the dot product.
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Mathf::SmoothDamp for points: the speed cap is on the length of the velocity.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed where a Vector3 is expected, with z = 0. The way back is
  // explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Code such as AngleAxis and LookRotation checks for the exact zero returned here to detect a
  // missing direction.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  explicit operator Vector2() const { return {x, y}; }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of operands sets the sign. In these axes Cross(right, up) is forward and Cross(up,
  // forward) is right.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Mathf::SmoothDamp for points: the speed cap is on the length of the velocity.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  // Chosen per component, so the result may equal neither input; Bounds uses the pair to find
  // corners.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
  // 0) is 6 / 4 * (2, 0, 0) = (3, 0, 0). A near-zero onNormal gives zero.
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    return sq < 1e-12f ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
  }
  // Removes the part of v along the normal. With a near-zero normal there is nothing to remove and
  // v comes back unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // The zero test matters for a negative maxDelta, where the first test fails and the division
    // below would be 0 / 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vector3 from, Vector3 to) {
    // One root over the product of squares replaces two. A near-zero input has no direction and
    // reads as an angle of 0.
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can carry the ratio past 1, outside the domain of acos.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // The axis supplies only the sign, so its length does not matter. From forward to right about up
  // is +90, because their cross product points up; the reverse is -90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
  }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // 0 is x and 1 is y; other indices select z without a range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// w decides how a matrix treats the vector: with w = 1 it picks up the translation column, with w
// = 0 it does not.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation by z, then x, then y degrees.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // Negating the vector part inverts a unit quaternion; for another length the result would be off
  // by a scale factor.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  // For unit quaternions this is the cosine of half the angle between the rotations, negative when
  // the two lie on opposite signs of the double cover.
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b);

  // Inline: every rotation a transform is given passes through it, and out of line its result
  // went through memory (a stalled 16-byte load of four 4-byte stores).
  Quaternion normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to hold a rotation, so it falls back to no rotation rather than to zero, which
    // would collapse vectors.
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
  }
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;

  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Inline for the same reason as normalized().
  Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q×v) + 2q×(q×v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

// SlerpUnclamped of one pair of rotations at many fractions (the keys of a clip): what does not
// depend on the fraction (the end on the shorter arc, the angle and its sine, the lerp's step)
// is worked out once, by the very operations SlerpUnclamped performs, so At(t) is that
// function's result to the bit. A pair equal but for the signs of zeros gives one value at
// every fraction in (0, 1], which At returns as it is.
struct SlerpSpan {
  Quaternion from;
  Quaternion to;    // on the shorter arc's side
  Quaternion step;  // to - from, for the near pair's lerp
  float angle = 0.0f;
  float sine = 0.0f;
  bool near = false;  // within 0.9995 of each other: a normalised lerp
  bool still = false;
  Quaternion held;    // the value of a still pair

  static SlerpSpan Between(Quaternion a, Quaternion b);
  Quaternion At(float t) const {
    if (still && t > 0.0f && t <= 1.0f) return held;
    return AtAnyFraction(t);
  }
  Quaternion AtAnyFraction(float t) const;
};

// Components are nominally 0 to 1 but nothing here clamps them, so sums and products may go
// beyond.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB with a separate alpha.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    // Shifts out one byte per channel and scales it to 0 to 1: 0xFF8000 gives (1, 0.502, 0). Bits
    // above the low 24 are ignored.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha along with the colour channels.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

struct Matrix4x4 {
  // A default matrix is all zeros, not the identity, so builders start from Identity() or fill in
  // the diagonal. The translation sits in m[3].
  float m[4][4] = {};  // m[column][row]

  static Matrix4x4 Identity();
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 Rotate(Quaternion q);
  // Projections map view space (camera looking down +z) to GL clip space.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

  // Takes row first, as in written maths, and swaps the indices for storage. Code that uses m
  // directly must swap them itself.
  float operator()(int row, int column) const { return m[column][row]; }
  float& operator()(int row, int column) { return m[column][row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;     // with the perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine only
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  // Sixteen consecutive floats, column after column; the pointer is good only while the matrix
  // lives.
  const float* data() const { return &m[0][0]; }
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Ray() = default;
  // Normalizing here makes the distance in GetPoint a true length. Code that sets direction
  // directly must keep it unit length itself.
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;  // signed distance of the origin along the normal, as in n·p + d = 0
  Plane() = default;
  // distance reads the member normal, already normalized because it is declared first; reordering
  // the fields would break this. Normal (0, 2, 0) through (0, 3, 0) gives (0, 1, 0) and -3, so (0,
  // 5, 0) lies at distance 2.
  Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  // A point exactly on the plane counts as not on the positive side.
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  bool Raycast(const Ray& ray, float& enter) const;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 position() const { return {x, y}; }
  // The near edges are inside and the far ones outside, so of two rectangles sharing an edge only
  // one claims a point on it. A zero or negative size contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// An axis-aligned box kept as its centre and half its size; the corners are worked out on demand.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  // Takes the full size but stores half: size (2, 4, 6) gives extents (1, 2, 3).
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void Encapsulate(Vector3 p);
  bool Contains(Vector3 p) const;
};

}  // namespace engine
