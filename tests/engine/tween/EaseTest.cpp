/*
 * Easing curves are checked in three ways: against known values at chosen times, at and beyond
 * both ends for every curve, and for a steady rise where a curve has no overshoot or bounce. All
 * of it goes through one stateless call that maps an ease and a time to a value, so the order of
 * the tests does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, StandardCurvesAtChosenTimes) {
  // An InOut curve in its first half is mostly half its In curve at twice the time: InQuad at 0.5
  // is 0.25, so InOutQuad at 0.25 is 0.125. InOutBack is different: half of -0.0877 would be
  // -0.0438, but it dips to -0.0997. Back and Elastic may leave the range 0 to 1.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    // Counts through the enum by number, so its values must run from 0 to kEaseCount - 1 without
    // gaps. A newly added curve is then tested here by itself.
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(engine::EaseName(ease));
    // Exact equality, not nearness: a plain exponential such as 2^-10, about 0.001, would not do
    // as the start.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    // Near the ends the curve meets the pinned values: no jump on the last frame.
    EXPECT_NEAR(EaseValue(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    // The tolerance leaves room for steep ends: OutCirc at 1e-6 is already about 0.0014.
    EXPECT_NEAR(EaseValue(ease, 1e-6f), 0.0f, 0.01f);
  }
}

TEST(Ease, CurvesWithoutOvershootRiseSteadilyInsideTheUnitRange) {
  // Back and Elastic are missing because they overshoot, and Bounce because it falls back between
  // its bounces.
  const Ease steady[] = {Ease::Linear,   Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                         Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                         Ease::InQuart,  Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                         Ease::InOutQuint, Ease::InExpo,  Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                         Ease::OutCirc,  Ease::InOutCirc};
  for (Ease ease : steady) {
    SCOPED_TRACE(engine::EaseName(ease));
    float previous = 0.0f;
    for (int k = 1; k <= 100; ++k) {
      float v = EaseValue(ease, static_cast<float>(k) / 100.0f);
      // The slack of 1e-6 allows for rounding between neighbouring steps; the upper bound of 1 has
      // none. Starting from 0 also keeps the first value from being negative beyond that slack.
      ASSERT_GE(v, previous - 1e-6f) << "at " << k;
      ASSERT_LE(v, 1.0f);
      previous = v;
    }
  }
}

}  // namespace
