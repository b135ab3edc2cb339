#pragma once
// The one shared uniform random source. Whole-number ranges exclude their upper bound; float
// ranges include both bounds. Seeded runs draw the same numbers in the same order.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// A small fast generator (PCG32) usable on its own where a private sequence is wanted.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(uint64_t seed);
  // Inline, as is what a float draw takes: hot callers (a shake's legs) draw several in a row.
  uint32_t NextUInt() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // [min, max) for max > min; min otherwise.
  int Range(int min, int max);
  // [min, max], both included.
  float Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Rounding must not leave the closed range.
    if (min <= max) return Mathf::Clamp(v, min, max);
    return Mathf::Clamp(v, max, min);
  }
  // Range(-r, r), draw for draw and bit for bit, without its clamp: -r + 2r u stays within
  // [-r, r] for u in [0, 1] (doubling is exact, and rounding keeps the order of the ends).
  __attribute__((always_inline)) float Symmetric(float r) {
    if (!(r < 1e30f)) return Range(-r, r);  // 2r could overflow: the clamp is needed
    return -r + (r - -r) * Value();
  }
  // [0, 1], both included.
  float Value() {
    // 24 bits over 2^24 - 1 steps: 0 and 1 can both come out.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
  }

 private:
  uint64_t _state = 0;
  uint64_t _inc = 0;
};

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  // The same draws from `g` (onUnitSphere is this over the shared generator), inline.
  static Vector3 onUnitSphere(RandomGenerator& g) {
    for (;;) {
      Vector3 p = insideUnitSphere(g);
      float m = p.magnitude();
      if (m > 1e-4f) return p / m;
    }
  }
  // Always inlined: a shake's legs draw several in a row and keep the generator in registers.
  __attribute__((always_inline)) static Vector3 insideUnitSphere(RandomGenerator& g) {
    for (;;) {
      Vector3 p{g.Symmetric(1.0f), g.Symmetric(1.0f), g.Symmetric(1.0f)};
      if (p.sqrMagnitude() <= 1.0f) return p;
    }
  }
  static Vector2 insideUnitCircle();
  static Quaternion rotation();
  static RandomGenerator& Shared();
};

}  // namespace engine
