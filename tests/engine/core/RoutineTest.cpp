/*
 * Checks coroutines run by a component: when they resume, what ends them, and what happens when
 * they throw. StartRoutine runs the body at once up to its first wait, and later steps of the
 * world resume it when that wait is over. The helper routines count their progress in a Counter,
 * so a test can read from the number how far a routine has come.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

struct Counter {
  int steps = 0;
};

// Counts once per pass and once at the end, so n waits give n + 1 steps. The counter is held by
// reference and must outlive the routine.
Routine Ticker(Counter& c, int n) {
  for (int i = 0; i < n; ++i) {
    ++c.steps;
    co_await WaitFrame{};
  }
  ++c.steps;
}

Routine Sleeper(Counter& c, float seconds, bool realtime) {
  ++c.steps;
  if (realtime) {
    co_await WaitRealtime{seconds};
  } else {
    co_await WaitSeconds{seconds};
  }
  ++c.steps;
}

Routine Thrower(Counter& c) {
  ++c.steps;
  co_await WaitFrame{};
  throw std::runtime_error("boom in a routine");
}

Routine Parent(Host* host, Counter& c) {
  co_await Ticker(c, 2);
  c.steps += 100;
  (void)host;
}

class Routines : public ::testing::Test {
 protected:
  mftest::TestWorld world;
  Host* host = world.Create("host")->AddComponent<Host>();
  Counter c;
};

}  // namespace

TEST_F(Routines, RunAtOnceToFirstWaitThenOncePerFrame) {
  host->StartRoutine(Ticker(c, 3));
  EXPECT_EQ(c.steps, 1);
  world.Step();
  EXPECT_EQ(c.steps, 2);
  world.Step(5);
  // Three waits give four steps, and the extra frames add none.
  EXPECT_EQ(c.steps, 4);
  EXPECT_EQ(world.engine().routines().count(), 0u);
}

TEST_F(Routines, ZeroSecondWaitEndsNextFrameNotAtOnce) {
  host->StartRoutine(Sleeper(c, 0.0f, false));
  EXPECT_EQ(c.steps, 1);
  world.Step();
  EXPECT_EQ(c.steps, 2);
}

TEST_F(Routines, TimedWaitCountsGameFramesOfOneSixtieth) {
  host->StartRoutine(Sleeper(c, 0.5f, false));
  // 29 frames are about 0.483 s, just short of the wait.
  world.Step(29);
  EXPECT_EQ(c.steps, 1);
  world.Step();
  EXPECT_EQ(c.steps, 2) << "30 frames of 1/60 s make half a second";
}

TEST_F(Routines, TimeScaleZeroHoldsGameTimeButNotFramesOrRealTime) {
  Counter frame, game, real;
  Time::SetTimeScale(0.0f);
  host->StartRoutine(Ticker(frame, 1));
  host->StartRoutine(Sleeper(game, 0.1f, false));
  host->StartRoutine(Sleeper(real, 0.1f, true));
  // 30 frames are 0.5 s of real time, past the 0.1 s wait, while game time stands still.
  world.Step(30);
  EXPECT_EQ(frame.steps, 2);
  EXPECT_EQ(game.steps, 1);
  EXPECT_EQ(real.steps, 2);
  Time::SetTimeScale(1.0f);
  // Six frames at normal speed supply the 0.1 s of game time still owed.
  world.Step(6);
  EXPECT_EQ(game.steps, 2);
}

TEST_F(Routines, EndWithHostDestroyOrDeactivationAndByHandle) {
  Counter a, b, d;
  Host* other = world.Create("other")->AddComponent<Host>();
  host->StartRoutine(Ticker(a, 100));
  other->StartRoutine(Ticker(b, 100));
  auto h = host->StartRoutine(Ticker(d, 100));
  host->StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  Destroy(host->gameObject());
  other->gameObject()->SetActive(false);
  world.Step(3);
  // Destruction waits for the end of the frame, so this routine may get one more step.
  // Deactivating and stopping by handle act at once, which leaves the other two at 1.
  EXPECT_LE(a.steps, 2);
  EXPECT_EQ(b.steps, 1);
  EXPECT_EQ(d.steps, 1);
  EXPECT_EQ(world.engine().routines().count(), 0u);
}

TEST_F(Routines, ThrowingRoutineIsLoggedWithTraceAndEndsAlone) {
  Counter ok;
  host->StartRoutine(Thrower(c));
  host->StartRoutine(Ticker(ok, 3));
  world.Step(5);
  EXPECT_EQ(world.log().Count(LogLevel::Error, "boom in a routine"), 1);
  EXPECT_TRUE(world.log().Contains("std::runtime_error"));
  EXPECT_TRUE(world.log().Contains("#0")) << "a stack trace follows the message";
  // The neighbour completes its 3 + 1 steps, so the exception ended no routine but its own.
  EXPECT_EQ(ok.steps, 4);
}

TEST_F(Routines, AwaitingAChildRoutineWaitsForItsEnd) {
  host->StartRoutine(Parent(host, c));
  EXPECT_EQ(c.steps, 1);
  world.Step(2);
  // The child reaches its end in this frame, but the parent resumes in the next one, where it adds
  // its 100.
  EXPECT_EQ(c.steps, 3);
  world.Step();
  EXPECT_EQ(c.steps, 103);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  host->gameObject()->SetActive(false);
  auto h = host->StartRoutine(Ticker(c, 1));
  EXPECT_FALSE(h.IsRunning());
  // A refused routine does not run even up to its first wait.
  EXPECT_EQ(c.steps, 0);
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 1);
}

namespace {
Routine WaitsOnOwnedState(std::shared_ptr<int> flag, Counter& c) {
  // Captured by value, so the condition shares ownership of the flag and keeps it alive while
  // waiting.
  auto raised = [flag] { return *flag != 0; };
  co_await WaitUntil{raised};
  ++c.steps;
}
}  // namespace

TEST_F(Routines, AConditionThatOwnsItsStateIsHeldUntilTheWaitEndsAndReleasedOnce) {
  auto flag = std::make_shared<int>(0);
  host->StartRoutine(WaitsOnOwnedState(flag, c));
  world.Step(3);
  EXPECT_EQ(c.steps, 0);
  EXPECT_GT(flag.use_count(), 1) << "the waiting routine holds the condition";
  *flag = 1;
  world.Step();
  EXPECT_EQ(c.steps, 1);
  // The one owner left is the test itself. A higher count would mean a leaked copy, and a double
  // release would drop it too low.
  EXPECT_EQ(flag.use_count(), 1) << "the ended routine released it, once";
}
