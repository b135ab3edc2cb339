/*
 * Drives the soldier model's animator by setting the parameters the game would set, steps the
 * world, and reads back the state of each layer, the shot events and the resulting bone positions.
 * The body, aiming and reaction layers are checked side by side, because a change on one must not
 * disturb the others. Parameters take effect only when the world is stepped, so each sequence sets
 * them first, steps, and then looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "engine/time/Time.h"
#include "game/models/SoldierAnimations.h"
#include "game/models/SoldierModel.h"
#include "tests/support/GameWorld.h"

using namespace engine;
using namespace game;
namespace P = game::SoldierParameters;

namespace {

// Notes the frame number of each shot event, so a test can compare when shots fired as well as how
// many did. Other animation events are ignored.
class ShotCounter : public Component, public IAnimationEventListener {
 public:
  std::vector<int64_t> frames;
  void OnAnimationEvent(const std::string& name) override {
    if (name == kSoldierShotEvent) frames.push_back(Time::frameCount());
  }
};

class SoldierFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Instantiate(SoldierModelTemplate(SoldierSide::Enemy));
    body = root->GetComponent<SoldierBody>();
    animator = body->animator.get();
    shots = root->AddComponent<ShotCounter>();
    // One step runs before the test body, so the animator is already in its starting states when
    // the first expectation reads them.
    world.Step();
  }
  // Runs after each test of the fixture, so a warning logged anywhere in a sequence fails that
  // test even when its own expectations hold.
  void TearDown() override { EXPECT_EQ(world.log().Count(LogLevel::Warning), 0) << "an animation warning"; }

  // Names the state the layer is in now. The destination of a running transition has to be read
  // through GetNextAnimatorStateInfo, as the weapon drop test does.
  std::string State(int layer) const { return std::string(animator->GetCurrentAnimatorStateInfo(layer).name); }
  // Steps until the layer is out of transition, at most `seconds`; false if it never settles.
  bool Settle(int layer, double seconds = 2.0) {
    // The check comes before the step, so a settled layer costs no time. A layer whose transition
    // has not begun also counts as settled, which is why callers step once between setting a
    // parameter and calling this.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (!animator->IsInTransition(layer)) return true;
      world.Step();
    }
    return false;
  }

  mftest::GameWorld world;
  // These point at objects of the scene in `world`. SetUp fills them, and nothing here deletes
  // them.
  GameObject* root = nullptr;
  SoldierBody* body = nullptr;
  Animator* animator = nullptr;
  ShotCounter* shots = nullptr;
};

}  // namespace

TEST_F(SoldierFixture, AimLeadsTheUpperBodyLayerIntoAimingAndItsTransitionSettles) {
  EXPECT_EQ(State(kSoldierAimLayer), "Empty");
  animator->SetBool(P::Aim, true);
  world.Step();
  EXPECT_TRUE(animator->IsInTransition(kSoldierAimLayer));
  EXPECT_FALSE(animator->IsInTransition(kSoldierBodyLayer));
  ASSERT_TRUE(Settle(kSoldierAimLayer));
  EXPECT_EQ(State(kSoldierAimLayer), "Aim");

  // HasWeapon decides where the layer goes when aiming ends: Hold with a weapon, Empty without.
  // Both parameters are set before the step so that they are seen together.
  animator->SetBool(P::HasWeapon, true);
  animator->SetBool(P::Aim, false);
  world.Step();
  ASSERT_TRUE(Settle(kSoldierAimLayer));
  EXPECT_EQ(State(kSoldierAimLayer), "Hold");
  animator->SetBool(P::HasWeapon, false);
  world.Step();
  ASSERT_TRUE(Settle(kSoldierAimLayer));
  EXPECT_EQ(State(kSoldierAimLayer), "Empty");
}

TEST_F(SoldierFixture, EveryOneFramePulseOfShootFiresOnceEvenDuringTheAimIn) {
  animator->SetBool(P::Aim, true);
  std::vector<int64_t> pulses;
  // As the shooting rhythm does: true for one frame per shot, the first right after aim is set
  // (the upper body is still blending in), then at the weapon's rhythm of 0.2 s.
  for (int frame = 0; frame < 150; ++frame) {
    // Pulses fall on frames 1, 13, 25 and so on to 145, thirteen in all; 12 frames at 60 a second
    // are the 0.2 s rhythm.
    bool pulse = frame % 12 == 1;
    animator->SetBool(P::Shoot, pulse);
    // The pulse is seen by the step that follows, which runs as the next frame, hence the + 1.
    if (pulse) pulses.push_back(Time::frameCount() + 1);
    world.Step();
  }
  animator->SetBool(P::Shoot, false);
  // Gives the last pulse time to fire, and would also reveal an extra shot fired after the trigger
  // is released.
  world.Step(30);
  // A pulse that is lost or fires twice changes the count. It has to stop the test, since the loop
  // below indexes both vectors with the same i.
  ASSERT_EQ(shots->frames.size(), pulses.size());
  for (size_t i = 0; i < pulses.size(); ++i) {
    EXPECT_GE(shots->frames[i], pulses[i]);
    EXPECT_LE(shots->frames[i], pulses[i] + 2) << "shot " << i << " came late";
  }
  EXPECT_FALSE(animator->IsInTransition(kSoldierAimLayer));  // shots never hold the aiming layer
}

TEST_F(SoldierFixture, AnEnemyRunsSitsAtCoverStandsAndRunsOnWhileHitsJoltItInAnyPose) {
  animator->SetBool(P::Run, true);
  animator->SetTrigger(P::Stand);  // as when it is sent to its first waypoint
  world.StepSeconds(0.5);
  EXPECT_EQ(State(kSoldierBodyLayer), "Run");

  animator->SetBool(P::Run, false);  // arrives
  // Stand was set while the soldier was already upright. It is cleared before Sit so that a
  // leftover trigger cannot lift the soldier out of cover again.
  animator->ResetTrigger(P::Stand);
  animator->SetTrigger(P::Sit);
  animator->SetBool(P::Aim, true);
  world.StepSeconds(0.5);
  EXPECT_EQ(State(kSoldierBodyLayer), "Sit");
  EXPECT_EQ(State(kSoldierAimLayer), "Aim");
  EXPECT_LT(body->Bone(SoldierBone::Hips)->position().y, 0.6f);

  animator->SetTrigger(P::React);
  // The jolt plays on its own layer: the body stays in Sit throughout, and the reaction returns to
  // Calm without any parameter being reset.
  world.Step(5);
  EXPECT_EQ(State(kSoldierReactionLayer), "Hit");
  EXPECT_EQ(State(kSoldierBodyLayer), "Sit");
  world.StepSeconds(0.7);
  EXPECT_EQ(State(kSoldierReactionLayer), "Calm");

  animator->SetBool(P::Aim, false);  // sent on to the next waypoint
  animator->SetBool(P::Run, true);
  animator->SetTrigger(P::Stand);
  // Eight frames, about 0.13 s, catch the soldier still rising. Run is already true but must wait
  // for StandUp to finish.
  world.Step(8);
  EXPECT_EQ(State(kSoldierBodyLayer), "StandUp");
  world.StepSeconds(0.9);
  EXPECT_EQ(State(kSoldierBodyLayer), "Run");
}

TEST_F(SoldierFixture, ADefenderDropsItsOldWeaponThenCatchesTheThrownOneWhileTurning) {
  animator->SetBool(P::HasWeapon, true);
  world.StepSeconds(0.5);
  animator->SetTrigger(P::Drop);  // the thrower drops the old weapon, then the catch begins
  animator->SetTrigger(P::Throw);
  animator->SetBool(P::Rotate, true);
  world.Step();
  // Both triggers were set in the same frame, and Drop has to win. The transition has only just
  // started, so Drop is still the next state, not the current one; the catch follows by itself.
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(kSoldierAimLayer).name, "Drop");
  world.StepSeconds(0.2);
  EXPECT_EQ(State(kSoldierAimLayer), "Catch");
  EXPECT_EQ(State(kSoldierBodyLayer), "Turn");
  animator->SetBool(P::Rotate, false);
  world.StepSeconds(1.2);
  EXPECT_EQ(State(kSoldierAimLayer), "Hold");
  EXPECT_EQ(State(kSoldierBodyLayer), "Idle");
}

TEST_F(SoldierFixture, FeetStayOnTheGroundStandingAndCrouched) {
  auto ankles = [&] {
    return std::pair{body->Bone(SoldierBone::FootL)->position().y, body->Bone(SoldierBone::FootR)->position().y};
  };
  auto [l0, r0] = ankles();
  // An ankle sits about 0.06 above the ground when the foot is flat, so a higher value means
  // floating and a lower one sinking. Crouching gets a slightly wider tolerance.
  EXPECT_NEAR(l0, 0.06f, 0.02f);
  EXPECT_NEAR(r0, 0.06f, 0.02f);
  animator->SetTrigger(P::Sit);
  world.StepSeconds(1.0);
  auto [l1, r1] = ankles();
  EXPECT_NEAR(l1, 0.06f, 0.03f);
  EXPECT_NEAR(r1, 0.06f, 0.03f);
}

TEST_F(SoldierFixture, TheRigAimsTheChestAndPutsBothHandsOnTheWeaponWhereverTheTargetIs) {
  // Full weights let the constraints override the animated pose completely, so any remaining error
  // belongs to the rig and not to blending.
  for (auto& aim : body->aimConstraints) aim->SetWeight(1);
  body->firstHandConstraint->SetWeight(1);
  body->secondHandConstraint->SetWeight(1);
  animator->SetBool(P::Aim, true);
  animator->SetTrigger(P::Sit);
  world.StepSeconds(0.5);
  // The points cover straight ahead, both sides, low, high and close. The last one is about 83
  // degrees to the left of +z, nearly sideways.
  const Vector3 targets[] = {{0, 1.4f, 8}, {6, 1.4f, 6}, {-6, 0.5f, 6}, {0, 4, 5}, {3, 0.2f, 3}, {-8, 1.4f, 1}};
  for (Vector3 at : targets) {
    SCOPED_TRACE(testing::Message() << "target " << at.x << "," << at.y << "," << at.z);
    body->aimTarget->SetPosition(at);
    // A single step must be enough after the target jumps: the chest and hands may not lag behind
    // it.
    world.Step();
    Transform* chest = body->Bone(SoldierBone::Chest);
    EXPECT_LT(Vector3::Angle(chest->forward(), at - chest->position()), 0.5f);
    EXPECT_LT(Vector3::Distance(body->Bone(SoldierBone::HandR)->position(), body->firstHandTarget->position()), 2e-3f);
    EXPECT_LT(Vector3::Distance(body->Bone(SoldierBone::HandL)->position(), body->secondHandTarget->position()), 2e-3f);
  }
}
