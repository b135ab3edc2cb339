/*
 * Seeds the generator, draws unbiased whole numbers from it, and forwards the static draws to one
 * shared generator, so users of those statics advance a single sequence and one extra draw shifts
 * what follows.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void RandomGenerator::Seed(uint64_t seed) {
  _state = 0;
  // The low bit is forced to 1: the increment must be odd for the generator to have its full
  // period.
  _inc = (seed << 1u) | 1u;
  NextUInt();
  _state += seed;
  NextUInt();
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  // For a span of 6, 2^32 % 6 is 4, so the top 4 values are redrawn.
  uint64_t r;
  do {
    r = NextUInt();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

namespace {
RandomGenerator g_shared;
}

RandomGenerator& Random::Shared() { return g_shared; }
void Random::InitState(uint64_t seed) { g_shared.Seed(seed); }
int Random::Range(int min, int max) { return g_shared.Range(min, max); }
float Random::Range(float min, float max) { return g_shared.Range(min, max); }
float Random::value() { return g_shared.Value(); }

Vector3 Random::insideUnitSphere() { return insideUnitSphere(g_shared); }
Vector3 Random::onUnitSphere() { return onUnitSphere(g_shared); }

Vector2 Random::insideUnitCircle() {
  // Redrawing until a point of the square lands in the disc keeps the density even.
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Quaternion Random::rotation() {
  // Uniform over rotations (Shoemake).
  float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace engine
