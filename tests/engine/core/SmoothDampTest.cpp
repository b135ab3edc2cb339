/*
 * Checks SmoothDamp, which eases a value towards a target like a critically damped spring, for
 * floats, Vector2 and Vector3. A call returns the new value and updates the velocity passed in by
 * reference, so each moving value needs its own velocity, handed back on the next call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

using namespace engine;

namespace {
constexpr float kStep = 1.0f / 60.0f;
}

TEST(SmoothDamp, OneStepFromRestIsTheCriticallyDampedSpring) {
  // From rest, 10 away, smooth time 0.1 s: x(t) = target + c (1 + w t) e^(-w t) with w = 20.
  float velocity = 0.0f;
  float x = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.1f, Mathf::Infinity, kStep);
  // w is 2 / smooth time, here 2 / 0.1. With w t = 1/3 the first step reaches 10 - 10 * 1.333 *
  // 0.7165, about 0.45.
  const float w = 20.0f;
  EXPECT_NEAR(x, 10.0f - 10.0f * (1.0f + w * kStep) * std::exp(-w * kStep), 1e-4f);
  // v(t) = c w^2 t e^(-w t), towards the target.
  EXPECT_NEAR(velocity, 10.0f * w * w * kStep * std::exp(-w * kStep), 1e-3f);
}

TEST(SmoothDamp, ApproachesWithoutOvershootAndSettles) {
  float velocity = 0.0f, x = 0.0f, previous = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.1f, Mathf::Infinity, kStep);
    EXPECT_GE(x, previous) << "frame " << frame;
    EXPECT_LE(x, 10.0f) << "frame " << frame;
    previous = x;
    // Six steps are done, so w t = 2 and x is 10 (1 - 3 e^-2), about 5.9.
    if (frame == 5) {
      EXPECT_LT(x, 7.0f) << "a tenth of a second in, still on its way";
    }
    if (frame == 29) {
      EXPECT_NEAR(x, 10.0f, 0.05f) << "half a second in, there";
    }
  }
  EXPECT_NEAR(velocity, 0.0f, 0.01f);
}

TEST(SmoothDamp, StepsTheSameAtAnyFrameRateWithoutASpeedCap) {
  // The step is the exact solution, so one 0.2 s step lands where twelve 1/60 s steps do.
  float v1 = 0.0f, v2 = 0.0f;
  float once = Mathf::SmoothDamp(0.0f, 5.0f, v1, 0.3f, Mathf::Infinity, 0.2f);
  float many = 0.0f;
  for (int i = 0; i < 12; ++i) many = Mathf::SmoothDamp(many, 5.0f, v2, 0.3f, Mathf::Infinity, 0.2f / 12.0f);
  EXPECT_NEAR(once, many, 1e-3f);
  EXPECT_NEAR(v1, v2, 1e-2f);
}

TEST(SmoothDamp, TheSpeedCapLimitsHowFarASecondGoes) {
  float velocity = 0.0f, x = 0.0f;
  // Sixty steps make one second, so a cap of 2 per second allows 2 in all; the lower bound leaves
  // room for getting up to speed.
  for (int i = 0; i < 60; ++i) x = Mathf::SmoothDamp(x, 100.0f, velocity, 0.1f, 2.0f, kStep);
  EXPECT_LE(x, 2.0f + 1e-3f);
  EXPECT_GT(x, 1.5f);
}

TEST(SmoothDamp, AStepOfZeroChangesNothing) {
  // Not zero, so that a velocity cleared by the empty step would show.
  Vector3 velocity{1, 2, 3};
  Vector3 at = Vector3::SmoothDamp({1, 1, 1}, {5, 5, 5}, velocity, 0.1f, Mathf::Infinity, 0.0f);
  EXPECT_EQ(at, Vector3(1, 1, 1));
  EXPECT_EQ(velocity, Vector3(1, 2, 3));
}

TEST(SmoothDamp, PointsMoveOnTheStraightLineAndKeepTheirVelocityState) {
  Vector3 velocity;
  Vector3 at{0, 0, 0};
  const Vector3 goal{3, -4, 0};
  for (int i = 0; i < 3; ++i) at = Vector3::SmoothDamp(at, goal, velocity, 0.1f, Mathf::Infinity, kStep);
  // Collinear with the goal, and still moving towards it.
  EXPECT_NEAR(Vector3::Cross(at, goal).magnitude(), 0.0f, 1e-4f);
  EXPECT_GT(Vector3::Dot(velocity, goal), 0.0f);
  // The same move in two and in three dimensions, with z at 0, has to agree.
  Vector2 v2;
  Vector2 p = Vector2::SmoothDamp({0, 0}, {3, -4}, v2, 0.1f, Mathf::Infinity, kStep);
  Vector3 v3;
  Vector3 q = Vector3::SmoothDamp({0, 0, 0}, {3, -4, 0}, v3, 0.1f, Mathf::Infinity, kStep);
  EXPECT_NEAR(p.x, q.x, 1e-6f);
  EXPECT_NEAR(p.y, q.y, 1e-6f);
}
