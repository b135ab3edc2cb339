/*
 * Checks how a time service, driven once a frame by its component, passes the step to registered
 * updaters. The step goes by reference from one updater to the next in order of registration, so
 * an updater can change what later ones see. The tests register small updaters that record,
 * rescale, throw or register others, then step the world and count the calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "framework/runtime/TimeServiceMono.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Recorder : IUpdater {
  std::vector<float> seen;
  float factor = 1.0f;  // applied to the step after recording it
  void OnUpdate(float& dt) override {
    // Recorded before scaling, so `seen` holds the step as it arrived.
    seen.push_back(dt);
    dt *= factor;
  }
};

// Registers `late` into the service during its first update.
struct Registrar : IUpdater {
  TimeService* service = nullptr;
  IUpdater* late = nullptr;
  void OnUpdate(float&) override {
    if (late) service->Register(late);
    // Cleared so that `late` is registered once, not again in each later frame.
    late = nullptr;
  }
};

struct Failing : IUpdater {
  void OnUpdate(float&) override { throw std::runtime_error("updater boom"); }
};

class UpdaterComponent : public engine::Behaviour, public IUpdater {
 public:
  int calls = 0;
  void OnUpdate(float&) override { ++calls; }
};

class TimeServiceTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  // Declared after `world`, which must be constructed before this initialiser uses it.
  TimeServiceMono* mono = world.Create("System")->AddComponent<TimeServiceMono>();
};

}  // namespace

TEST_F(TimeServiceTest, AChangedStepReachesLaterUpdatersOfThePassOnly) {
  Recorder halver, second;
  halver.factor = 0.5f;
  mono->Register(&halver);
  mono->Register(&second);
  world.Step(2);
  // The change does not carry over to the next frame: both frames start at 1/60, and `second` sees
  // 1/120 in both.
  EXPECT_EQ(halver.seen, (std::vector<float>{kFrame, kFrame}));
  EXPECT_EQ(second.seen, (std::vector<float>{kFrame / 2, kFrame / 2}));
}

TEST_F(TimeServiceTest, TheStepIsTheFramesGameTimeStep) {
  Recorder r;
  mono->Register(&r);
  engine::Time::SetTimeScale(0.5f);
  world.Step();
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_FLOAT_EQ(r.seen[0], kFrame / 2);
}

TEST_F(TimeServiceTest, UpdaterRegisteredDuringAPassIsCalledInIt) {
  Recorder late;
  Registrar registrar;
  registrar.service = &mono->timeService();
  registrar.late = &late;
  mono->Register(&registrar);
  world.Step();
  EXPECT_EQ(late.seen.size(), 1u);
}

TEST_F(TimeServiceTest, DuplicatesAreCalledPerEntryAndUnRegisterRemovesTheFirst) {
  Recorder r;
  mono->Register(&r);
  mono->Register(&r);
  world.Step();
  // Two entries give two calls in the first frame; one entry left adds one in the second, making
  // 3.
  EXPECT_EQ(r.seen.size(), 2u);
  mono->UnRegister(&r);
  world.Step();
  EXPECT_EQ(r.seen.size(), 3u);
  mono->UnRegister(&r);
  mono->UnRegister(&r);  // nothing left: nothing happens
  world.Step();
  EXPECT_EQ(r.seen.size(), 3u);
}

TEST_F(TimeServiceTest, DestroyedComponentUpdaterIsSkippedAndFailuresAreLogged) {
  auto* gone = world.Create("gone")->AddComponent<UpdaterComponent>();
  auto* stays = world.Create("stays")->AddComponent<UpdaterComponent>();
  Failing failing;
  mono->Register(gone);
  // Sits between the two components, so `stays` is reached only if the exception does not end the
  // pass.
  mono->Register(&failing);
  mono->Register(stays);
  world.Step();
  engine::Destroy(gone->gameObject());
  world.Step(2);
  // One step before the destruction and two after it. The failing updater stays registered, so it
  // too runs three times and logs three errors.
  EXPECT_EQ(stays->calls, 3);
  EXPECT_EQ(mono->timeService().Count(), 2u) << "the dead entry is dropped";
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "updater boom"), 3);
}
