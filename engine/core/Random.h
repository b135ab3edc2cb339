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
  uint32_t NextUInt();
  // [min, max) for max > min; min otherwise.
  int Range(int min, int max);
  // [min, max], both included.
  float Range(float min, float max);
  // [0, 1], both included.
  float Value();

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
  static Vector2 insideUnitCircle();
  static Quaternion rotation();
  static RandomGenerator& Shared();
};

}  // namespace engine
