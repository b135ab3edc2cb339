/*
 * Checks that a TimeScaler's value reaches engine time through its change callback and not through
 * the frames that pass.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "framework/devtools/TimeScaler.h"
#include "tests/support/FrameworkWorld.h"

TEST(TimeScaler, SetsTheTimeScaleOnlyWhenTheChangeCallbackRuns) {
  mftest::FrameworkWorld world;
  auto& scaler = *world.Create("scaler")->AddComponent<Template::TimeScaler>();
  scaler.timeScale = 0.25f;
  world.Step(3);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  scaler.OnValueChangedCallback();
  EXPECT_EQ(engine::Time::timeScale(), 0.25f);
  // Game time now runs at a quarter of real time.
  double before = engine::Time::timeAsDouble();
  // Sixty steps are one second of real time, so a scale of 0.25 advances game time by 0.25 s.
  world.Step(60);
  EXPECT_NEAR(engine::Time::timeAsDouble() - before, 0.25, 1e-6);

  engine::Time::SetTimeScale(1.0f);
}
