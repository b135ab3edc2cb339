#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/animation/AnimationClip.h"

using namespace engine;

namespace {

bool SameBits(Quaternion a, Quaternion b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
         std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

bool SameBits(Vector3 a, Vector3 b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

}  // namespace

// Sampling from a remembered key gives exactly what the plain search gives, whatever the cursor
// holds and however time moves: forwards a little, backwards, across a loop's wrap, onto a key,
// outside the keys, and from a cursor past the end of a shorter track.
TEST(AnimationClip, SamplingFromACursorMatchesThePlainSearchToTheBit) {
  AnimationClip clip("walk", 1.0f, true);
  clip.RotateEuler("leg", 0.1f, {10, 0, 0}).RotateEuler("leg", 0.3f, {-20, 5, 0}).RotateEuler("leg", 0.3001f, {0, 90, 0});
  clip.RotateEuler("leg", 0.7f, {45, -30, 10}).RotateEuler("leg", 0.9f, {0, 0, 0});
  clip.Move("leg", 0.2f, {0, 1, 0}).Move("leg", 0.8f, {0, 0.5f, 0.25f});
  const BoneTrack& track = *clip.FindTrack("leg");
  const float times[] = {0.0f, 0.05f, 0.1f,  0.15f, 0.3f,  0.30005f, 0.3001f, 0.5f, 0.69f, 0.7f, 0.95f,
                         1.0f, 0.12f, 0.85f, 0.2f,  0.25f, 0.8f,     0.81f,   0.4f, 0.0f, -1.0f, 0.71f};
  for (uint32_t start : {0u, 2u, 4u, 99u}) {
    uint32_t rotationCursor = start, positionCursor = start;
    for (float t : times) {
      EXPECT_TRUE(SameBits(clip.SampleRotation(track, t, rotationCursor), clip.SampleRotation(track, t)))
          << "rotation at " << t << " from cursor " << start;
      EXPECT_TRUE(SameBits(clip.SamplePosition(track, t, positionCursor), clip.SamplePosition(track, t)))
          << "position at " << t << " from cursor " << start;
    }
  }
}
