/*
 * Checks the engine services that stand apart from the object model: input, random numbers, file
 * writing and the clock. Input, Random and Time are reached through static calls, so what one line
 * sets is seen by the next. Injected input is taken up by the following step, which is why the
 * input tests step before they ask.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(Input, PressAndReleaseShowForOneFrameEachAndHeldBetween) {
  mftest::TestWorld world;
  world.PointerDown({10, 20});
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::pointerPosition(), Vector2(10, 20));
  world.PointerMove({15, 25});
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The pointer went from (10, 20) to (15, 25) since the last frame.
  EXPECT_EQ(Input::pointerDelta(), Vector2(5, 5));
  world.PointerUp({15, 25});
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, PressAndReleaseInOneFrameBothRegister) {
  mftest::TestWorld world;
  // Both events arrive before one step. The frame reports the press and the release, though the
  // key ends up not held, so a quick tap is not lost.
  Input::InjectKeyDown(KeyCode::Space);
  Input::InjectKeyUp(KeyCode::Space);
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST(Random, WholeRangesExcludeTheTopFloatRangesIncludeBoth) {
  // The fixed seed makes a failure repeatable.
  RandomGenerator g(42);
  bool sawLow = false;
  for (int i = 0; i < 10000; ++i) {
    int v = g.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    float f = g.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty range gives its lower bound instead of failing.
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(5.0f, 5.0f), 5.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(7);
  int a = Random::Range(0, 1000000);
  float b = Random::value();
  Random::InitState(7);
  // The draws must come in the same order as before, since each one moves the generator on.
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::value(), b);
}

TEST(Paths, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
  mftest::TestWorld world;
  auto path = world.profile() / "sub" / "file.bin";
  ASSERT_TRUE(WriteFileAtomically(path, "first"));
  ASSERT_TRUE(WriteFileAtomically(path, "second, longer"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "second, longer");
  int entries = 0;
  // Counts what lies beside the file: a temporary left by either write would make it two.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(path.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
  std::string error;
  // The proc file system lets no one create files there, so the write has to fail and explain why.
  EXPECT_FALSE(WriteFileAtomically("/proc/forbidden/file", "x", &error));
  EXPECT_FALSE(error.empty());
}

namespace {
class FixedCounter : public Behaviour {
 public:
  int fixed = 0;

 protected:
  void FixedUpdate() override { ++fixed; }
};
}  // namespace

TEST(Time, FixedStepsFollowGameTimeAndTheFrameDeltaIsCapped) {
  mftest::TestWorld world;
  auto* c = world.Create("c")->AddComponent<FixedCounter>();
  world.Step(60);
  EXPECT_EQ(c->fixed, 60);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
  Time::SetTimeScale(0.5f);
  world.Step(60);
  // At half speed 60 frames are 0.5 s of game time, which adds 30 fixed steps to the first 60.
  EXPECT_EQ(c->fixed, 90);
  EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
  Time::SetTimeScale(1.0f);
  world.engine().StepWith(5.0);
  // A frame of 5 s counts as a third of a second, so a long stall does not set off a burst of
  // fixed steps.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
}
