/*
 * Runs the demo scene for 600 steps and judges it by its log: no errors or warnings, and a fixed
 * number of Info lines for several mechanisms.
 */
#include <gtest/gtest.h>

#include "app/mergefront/DemoScene.h"
#include "engine/core/Engine.h"
#include "framework/samples/PoolObjectMono.h"
#include "tests/support/GameWorld.h"

TEST(DemoScene, RunsTenSecondsCleanlyAndShowsEveryMechanism) {
  mftest::GameWorld world;
  world.engine().LoadSceneNow(engine::SceneEntry{"demo", app::BuildDemoScene});
  world.Step(600);
  const engine::LogCapture& log = world.log();
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "services initialised"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "heard ping"), 8) << "four pings, two listeners";
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "field of view 60"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "rewarded ad watched to the end"), 1);
  // Two boxes are made, parked, and taken back out: never a third.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "boxes: 2 made, 0 out, 2 parked"), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "3 made"), 0);
  // Checks the log's box counts against the scene: both parked boxes must still exist as objects,
  // so parking one does not destroy it.
  EXPECT_EQ(world.scene().FindObjectsOfType<Template::PoolObjectMono>(true).size(), 2u);
}
