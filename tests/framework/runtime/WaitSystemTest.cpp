/*
 * Checks callbacks that a wait system runs after a span of game time or on the next frame. A wait
 * is a routine of the wait system, so stopping it or destroying its object ends it there, while
 * the owner bound into the Action decides whether the callback still runs. Most tests start waits,
 * step the world at 60 frames a second and look at counters, recorded frame numbers or the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "framework/runtime/WaitSystem.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;

namespace {

class Asker : public engine::Behaviour {
 public:
  std::vector<int64_t> calledAt;
  void Note() { calledAt.push_back(engine::Time::frameCount()); }
};

class WaitSystemTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  WaitSystem* wait = world.Create("System")->AddComponent<WaitSystem>();
  Asker* asker = world.Create("asker")->AddComponent<Asker>();
  // Binds `asker` as the owner, so the callback is dropped once that component is destroyed.
  Action Noting() { return Action(asker, &Asker::Note); }
};

}  // namespace

TEST_F(WaitSystemTest, TimedWaitsEndAfterTheirGameTimeAndNeverInTheSameFrame) {
  world.Step(3);
  const struct {
    float seconds;
    int64_t frames;
  } cases[] = {{0.0f, 1}, {-1.0f, 1}, {1.0f / 60.0f, 1}, {0.5f, 30}};
  // Zero and negative waits end on the next frame, as does one frame's length; 0.5 s takes 30
  // frames at 60 a second. Stepping 40 frames passes the longest case and would also reveal a
  // second call.
  for (const auto& c : cases) {
    asker->calledAt.clear();
    int64_t asked = engine::Time::frameCount();
    wait->WaitRoutine(c.seconds, Noting());
    EXPECT_TRUE(asker->calledAt.empty()) << c.seconds;
    world.Step(40);
    ASSERT_EQ(asker->calledAt.size(), 1u) << c.seconds;
    EXPECT_EQ(asker->calledAt[0] - asked, c.frames) << c.seconds;
  }
}

TEST_F(WaitSystemTest, TimeScaleZeroHoldsATimedWaitButNotAFrameWait) {
  int timed = 0, frame = 0;
  // Its value is not used: it serves as a live owner, since an Action without one is dropped.
  auto state = std::make_shared<int>(0);
  engine::Time::SetTimeScale(0.0f);
  wait->WaitRoutine(0.1f, Action(state, [&] { ++timed; }));
  wait->WaitFrameRoutine(Action(state, [&] { ++frame; }));
  world.Step(20);
  EXPECT_EQ(timed, 0);
  EXPECT_EQ(frame, 1);
  engine::Time::SetTimeScale(1.0f);
  // The 20 frames at scale zero added nothing to the wait, so it needs the full 0.1 s, which is 6
  // frames.
  world.Step(6);
  EXPECT_EQ(timed, 1);
}

TEST_F(WaitSystemTest, WaitsBelongToTheWaitSystemNotToTheAsker) {
  auto counter = std::make_shared<int>(0);
  // Asked by `asker`, but the callback acts on shared state that it keeps alive.
  wait->WaitRoutine(0.1f, Action(counter, [counter] { ++*counter; }));
  engine::RoutineHandle stopped = wait->WaitRoutine(0.1f, Action(counter, [counter] { *counter += 100; }));
  engine::RoutineHandle notMine = wait->WaitRoutine(0.1f, Action(counter, [counter] { *counter += 10; }));
  asker->StopRoutine(notMine);  // not the asker's routine: nothing happens
  wait->StopRoutine(stopped);
  engine::Destroy(asker->gameObject());
  world.Step(10);
  // 1 from the first wait plus 10 from the one the asker could not stop; the 100 of the stopped
  // wait is absent.
  EXPECT_EQ(*counter, 11);
}

TEST_F(WaitSystemTest, CallbackWhoseOwnerWasDestroyedIsDroppedWithAWarning) {
  wait->WaitFrameRoutine(Noting());
  // Immediate destruction, so the owner is gone before the frame wait comes due.
  engine::DestroyImmediate(asker->gameObject());
  world.Step(2);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "owner was destroyed"), 1);
}

TEST_F(WaitSystemTest, CallbackWithoutOwnerIsDroppedSilently) {
  int called = 0;
  wait->WaitFrameRoutine(Action::Bare([&] { ++called; }));
  // A null owner is treated like no owner at all, unlike a destroyed one, which earns a warning.
  wait->WaitFrameRoutine(Action(static_cast<engine::Object*>(nullptr), [&] { ++called; }));
  world.Step(2);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(WaitSystemTest, FailingCallbackIsLoggedWithItsTraceAndOtherWaitsGoOn) {
  wait->WaitFrameRoutine(Action(asker, [] { throw std::runtime_error("callback boom"); }));
  wait->WaitFrameRoutine(Noting());
  wait->WaitRoutine(0.1f, Noting());
  world.Step(10);
  // The frame wait and the 0.1 s wait both still ran; the latter is due after 6 of the 10 frames.
  EXPECT_EQ(asker->calledAt.size(), 2u);
  ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1);
  const std::string& text = world.log().entries().front().message;
  EXPECT_NE(text.find("callback boom"), std::string::npos) << text;
  EXPECT_NE(text.find("'asker'"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  #0 "), std::string::npos) << text;
}

TEST_F(WaitSystemTest, PendingWaitsEndWithTheSystemObject) {
  wait->WaitRoutine(0.1f, Noting());
  // The wait needs 6 frames, so it is still pending when its system is destroyed.
  world.Step();
  engine::Destroy(wait->gameObject());
  world.Step(10);
  EXPECT_TRUE(asker->calledAt.empty());
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}
