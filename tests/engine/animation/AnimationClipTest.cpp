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

// A prepared span gives what SlerpUnclamped gives, to the bit, for every kind of pair: apart,
// on opposite hemispheres, near (the lerp), equal, equal but for the signs of zeros or of the
// whole quaternion; at fractions inside the span, at its ends (where SlerpUnclamped takes its
// weights without the angle and the span does not), and outside it.
TEST(SlerpSpan, SamplesMatchSlerpUnclampedToTheBit) {
  const Quaternion a = Quaternion::Euler(10, 20, 30);
  const Quaternion pairs[][2] = {
      {a, Quaternion::Euler(-40, 5, 90)},
      {a, Quaternion{-Quaternion::Euler(80, 0, 0).x, -Quaternion::Euler(80, 0, 0).y, -Quaternion::Euler(80, 0, 0).z,
                     -Quaternion::Euler(80, 0, 0).w}},
      {a, Quaternion::Euler(10.5f, 20, 30)},
      {a, a},
      {a, Quaternion{-a.x, -a.y, -a.z, -a.w}},
      {Quaternion{0.0f, -0.0f, 0.0f, 1.0f}, Quaternion{-0.0f, 0.0f, -0.0f, 1.0f}},
      {Quaternion{-0.0f, -0.0f, -0.0f, 1.0f}, Quaternion{-0.0f, -0.0f, -0.0f, 1.0f}},
      {Quaternion::Euler(0, 0, 45), Quaternion::Euler(0, 0, 45.001f)},
      {Quaternion::identity(), Quaternion::Euler(0, 60, 0)},
      {Quaternion::identity(), Quaternion{-0.0f, 0.5f, -0.0f, 0.8660254f}},
      {Quaternion{-0.0f, -0.6f, 0.0f, 0.8f}, Quaternion{0.0f, 0.6f, -0.0f, 0.8f}},
  };
  const float fractions[] = {1e-30f, 0.001f, 0.25f, 0.5f, 0.7311f, 0.999f, 1.0f, 0.0f, -0.0f, -0.5f, 1.5f};
  for (size_t p = 0; p < std::size(pairs); ++p) {
    const SlerpSpan span = SlerpSpan::Between(pairs[p][0], pairs[p][1]);
    for (float t : fractions)
      EXPECT_TRUE(SameBits(span.At(t), Quaternion::SlerpUnclamped(pairs[p][0], pairs[p][1], t)))
          << "pair " << p << " at " << t;
  }
  EXPECT_TRUE(SlerpSpan::Between(a, a).still);
  EXPECT_FALSE(SlerpSpan::Between(a, Quaternion::Euler(10.5f, 20, 30)).still);
}

// A clip's prepared spans follow its keys as they are added, in any order.
TEST(AnimationClip, SpansFollowTheKeys) {
  AnimationClip clip("turn", 1.0f, false);
  clip.RotateEuler("head", 0.8f, {0, 90, 0}).RotateEuler("head", 0.2f, {0, 0, 0}).RotateEuler("head", 0.5f, {30, 0, 0});
  clip.RotateEuler("head", 0.5f, {0, 45, 0});  // replaces the key at 0.5
  const BoneTrack& track = *clip.FindTrack("head");
  ASSERT_EQ(track.rotationSpans.size(), 2u);
  uint32_t cursor = 0;
  for (float t : {0.3f, 0.5f, 0.65f, 0.79f}) {
    const size_t i = t < 0.5f ? 0 : 1;
    float f = (t - track.rotation[i].time) / (track.rotation[i + 1].time - track.rotation[i].time);
    f = f * f * (3.0f - 2.0f * f);
    EXPECT_TRUE(SameBits(clip.SampleRotation(track, t, cursor),
                         f > 0.0f ? Quaternion::SlerpUnclamped(track.rotation[i].value, track.rotation[i + 1].value, f)
                                  : track.rotation[i].value))
        << t;
  }
}
