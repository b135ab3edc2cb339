/*
 * A small skeleton is animated, corrected by aim and arm constraints, and measured after each
 * world step. The animator poses the chest first, and the rig builder on the same body then
 * applies its constraints on top, each by its weight. The constraints start at weight 0, so a test
 * switches on only those it is about. Targets and hints are moved before a step and bones are read
 * after it, which also shows that the rig follows without a frame of delay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/RigBuilder.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A body facing +z: spine (not animated) > chest (animated, turned 10 degrees) > right arm of
// two bones of 0.3 each hanging down, with a rig of a spine aim, a chest aim and an arm IK.
class RigFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Held for the whole of SetUp: the rig builder is added before its constraints exist, yet it
    // must end up with all three.
    ConstructionScope building(world.scene());
    body = world.Create("Body");
    spine = world.Create("spine", body->transform())->transform();
    spine->SetLocalPosition({0, 1, 0});
    chest = world.Create("chest", spine)->transform();
    chest->SetLocalPosition({0, 0.3f, 0});
    upperArm = world.Create("upperArm", chest)->transform();
    upperArm->SetLocalPosition({0.2f, 0.1f, 0});
    forearm = world.Create("forearm", upperArm)->transform();
    forearm->SetLocalPosition({0, -0.3f, 0});
    hand = world.Create("hand", forearm)->transform();
    hand->SetLocalPosition({0, -0.3f, 0});

    target = world.Create("Target")->transform();
    // At the height of the chest, 1 + 0.3, and straight ahead of the body.
    target->SetPosition({0, 1.3f, 5});
    handTarget = world.Create("HandTarget")->transform();
    hint = world.Create("Hint")->transform();

    AnimatorControllerDef def("Stand");
    auto clip = std::make_shared<AnimationClip>("Stand", 1.0f, true);
    // A single key holds the chest at 10 degrees about y for the whole looping clip. The spine
    // gets no key, which the test on piling up turns relies on.
    clip->RotateEuler("chest", 0, {0, 10, 0});
    def.Layer("Base").State("Stand", clip);
    animator = body->AddComponent<Animator>();
    animator->SetController(AnimatorController::Create(def));
    rig = body->AddComponent<RigBuilder>();

    Transform* rigRoot = world.Create("Rig", body->transform())->transform();
    // Made from the spine outwards. Turning a parent bone moves its children, so a chest or an arm
    // solved before the spine would be carried off its target again.
    spineAim = world.Create("AimSpine", rigRoot)->AddComponent<AimConstraint>();
    spineAim->constrainedObject = spine;
    spineAim->target = target;
    spineAim->SetWeight(0);
    chestAim = world.Create("AimChest", rigRoot)->AddComponent<AimConstraint>();
    chestAim->constrainedObject = chest;
    chestAim->target = target;
    chestAim->SetWeight(0);
    armIK = world.Create("ArmIK", rigRoot)->AddComponent<TwoBoneIKConstraint>();
    armIK->root = upperArm;
    armIK->mid = forearm;
    armIK->tip = hand;
    armIK->target = handTarget;
    armIK->hint = hint;
    armIK->SetWeight(0);
  }

  // Degrees between the bone's forward axis and the line from the bone to the goal; 0 means it
  // points straight at it.
  static float AimError(Transform* bone, Transform* goal) {
    return Vector3::Angle(bone->forward(), goal->position() - bone->position());
  }

  // Owns the objects that the raw pointers below refer to, so they are valid only as long as it
  // is.
  mftest::TestWorld world;
  GameObject* body = nullptr;
  Transform *spine = nullptr, *chest = nullptr, *upperArm = nullptr, *forearm = nullptr, *hand = nullptr;
  Transform *target = nullptr, *handTarget = nullptr, *hint = nullptr;
  Animator* animator = nullptr;
  RigBuilder* rig = nullptr;
  AimConstraint* spineAim = nullptr;
  AimConstraint* chestAim = nullptr;
  TwoBoneIKConstraint* armIK = nullptr;
};

}  // namespace

TEST_F(RigFixture, AtWeightZeroTheAnimatedPoseStays) {
  // Well off to the side, so that any pull from a constraint of weight 0 would show in the
  // rotations.
  target->SetPosition({3, 2, 1});
  world.Step(3);
  EXPECT_LT(Quaternion::Angle(chest->localRotation(), Quaternion::Euler(0, 10, 0)), 0.01f);
  EXPECT_LT(Quaternion::Angle(spine->localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(RigFixture, AtWeightOneTheChestPointsAtAMovingTarget) {
  chestAim->SetWeight(1);
  for (int frame = 0; frame < 30; ++frame) {
    // Swings up to 4 to either side while climbing from 1.0 to 2.45. The error is measured after
    // the very step that follows the move, so a lagging aim would fail.
    target->SetPosition({std::sin(frame * 0.2f) * 4.0f, 1.0f + frame * 0.05f, 5});
    world.Step();
    ASSERT_LT(AimError(chest, target), 0.1f) << "frame " << frame;
  }
}

TEST_F(RigFixture, TurnsOfABoneNoClipAnimatesDoNotPileUp) {
  spineAim->SetWeight(0.5f);
  target->SetPosition({5, 1.0f, 0.1f});  // almost straight to the right
  world.Step();
  Quaternion first = spine->localRotation();
  // No clip resets the spine, so the rig must not start from its own last result. The target is
  // about 89 degrees away and half of that is about 44; adding half of what remains at each step
  // would give about 67 after the second and creep on to the full turn.
  world.Step(60);
  EXPECT_LT(Quaternion::Angle(spine->localRotation(), first), 0.01f);
  // Half the weight, half the turn.
  EXPECT_NEAR(Vector3::Angle(spine->forward(), Vector3::forward()), 0.5f * Vector3::Angle(Vector3::forward(), {5, 0, 0.1f}),
              0.5f);
}

TEST_F(RigFixture, ALimitedSpineLeavesTheRestOfTheTurnToTheChest) {
  spineAim->limit = 20.0f;
  spineAim->SetWeight(1);
  chestAim->SetWeight(1);
  target->SetPosition({5, 1.3f, 5});  // 45 degrees to the right
  world.Step(2);
  // The limit caps the spine at 20 of the roughly 45 degrees. The chest, aimed from where the
  // spine has left it, makes up the rest and still points at the target.
  EXPECT_NEAR(Vector3::Angle(spine->forward(), Vector3::forward()), 20.0f, 0.1f);
  EXPECT_LT(AimError(chest, target), 0.1f);
}

TEST_F(RigFixture, TwoBoneChainPutsTheHandOnAReachableTargetWithTheElbowTowardsTheHint) {
  armIK->SetWeight(1);
  world.Step();
  // Measured once for all targets: the IK turns the upper arm but does not move it, and the spine
  // and chest have weight 0.
  Vector3 shoulder = upperArm->position();
  // Distances of about 0.42, 0.45, 0.46 and 0.12, all inside the reach of 0.3 + 0.3 = 0.6. The
  // last one makes the arm fold tightly.
  const Vector3 targets[] = {{0.3f, 0, 0.3f}, {0, 0, 0.45f}, {0.4f, 0.2f, 0.1f}, {0.05f, -0.1f, 0.05f}};
  for (Vector3 offset : targets) {
    SCOPED_TRACE(testing::Message() << "offset " << offset.x << "," << offset.y << "," << offset.z);
    handTarget->SetPositionAndRotation(shoulder + offset, Quaternion::Euler(0, 30, 90));
    hint->SetPosition(shoulder + Vector3{0, -0.5f, -0.5f});  // elbow down and back
    world.Step();
    EXPECT_LT(Vector3::Distance(hand->position(), handTarget->position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(hand->rotation(), handTarget->rotation()), 0.1f);
    // The chain may only turn its bones: stretching one would reach the target too, but would
    // change these lengths.
    EXPECT_NEAR(Vector3::Distance(upperArm->position(), forearm->position()), 0.3f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(forearm->position(), hand->position()), 0.3f, 1e-4f);
    // The elbow lies on the hint's side of the shoulder-hand line.
    Vector3 line = (hand->position() - shoulder).normalized();
    Vector3 elbowOut = forearm->position() - shoulder;
    Vector3 hintOut = hint->position() - shoulder;
    // Takes away the part along the shoulder-hand line, leaving only how far elbow and hint stand
    // out from it. A positive dot product then means they stand out within 90 degrees of each
    // other.
    elbowOut -= line * Vector3::Dot(elbowOut, line);
    hintOut -= line * Vector3::Dot(hintOut, line);
    EXPECT_GT(Vector3::Dot(elbowOut, hintOut), 0.0f);
  }
}

TEST_F(RigFixture, AnUnreachableTargetStretchesTheArmTowardsItWithoutFlipping) {
  armIK->SetWeight(1);
  world.Step();
  Vector3 shoulder = upperArm->position();
  hint->SetPosition(shoulder + Vector3{0, -1, 0});
  Vector3 lastElbow;
  for (int frame = 0; frame < 20; ++frame) {
    // Swings from straight ahead, past the reach, over to the side.
    Vector3 dir = Vector3{std::sin(frame * 0.08f), 0.1f, std::cos(frame * 0.08f)}.normalized();
    handTarget->SetPosition(shoulder + dir * 2.0f);
    world.Step();
    // The target is 2.0 away and the arm only 0.6 long, so the hand must stop at 0.6 on the line
    // towards it.
    ASSERT_LT(Vector3::Distance(hand->position(), shoulder + dir * 0.6f), 1e-3f) << "frame " << frame;
    // The first frame has no earlier elbow to compare with. After that the swing of 0.08 radians
    // moves an elbow 0.3 from the shoulder by about 0.024, so 0.05 leaves room for the swing but
    // not for a flip.
    if (frame > 0) {
      ASSERT_LT(Vector3::Distance(forearm->position(), lastElbow), 0.05f) << "the elbow jumped at frame " << frame;
    }
    lastElbow = forearm->position();
  }
}

TEST_F(RigFixture, HalfWeightReachesHalfWayAndADisabledAnimatorStopsTheRig) {
  world.Step();
  // The arm has weight 0 in this first step, so this is the hand as the animation alone puts it,
  // the point from which half way is measured.
  Vector3 animatedHand = hand->position();
  handTarget->SetPosition(animatedHand + Vector3{0, 0.2f, 0.2f});
  armIK->SetWeight(0.5f);
  world.Step();
  EXPECT_LT(Vector3::Distance(hand->position(), animatedHand + Vector3{0, 0.1f, 0.1f}), 1e-3f);

  // Full weight, so that a rig still running without its animator would visibly pull the arm on
  // from the half-way pose it holds.
  armIK->SetWeight(1);
  animator->SetEnabled(false);
  Quaternion held = upperArm->localRotation();
  world.Step(3);
  EXPECT_LT(Quaternion::Angle(upperArm->localRotation(), held), 1e-3f);
}

TEST_F(RigFixture, RebuildTakesUpNewConstraintsAndSkipsBrokenOnesWithAWarning) {
  world.Step();
  ASSERT_EQ(rig->constraints().size(), 3u);
  // Both new constraints hang directly under the body rather than under "Rig": a rebuild gathers
  // them there too.
  auto* broken = world.Create("NoTarget", body->transform())->AddComponent<AimConstraint>();
  broken->constrainedObject = chest;
  auto* extra = world.Create("Extra", body->transform())->AddComponent<AimConstraint>();
  extra->constrainedObject = spine;
  extra->target = target;
  world.Step();
  EXPECT_EQ(rig->constraints().size(), 3u);  // nothing changes before the rebuild
  rig->Build();
  // The three from SetUp plus 'Extra'. 'NoTarget' is left out, which costs a warning but does not
  // stop the others.
  EXPECT_EQ(rig->constraints().size(), 4u);
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "constraint on 'NoTarget' is skipped: no target"), 1);
  world.Step();
  // No weight was set on 'Extra', so a new constraint has to start at full weight for the spine to
  // point at the target.
  EXPECT_LT(AimError(spine, target), 0.1f);
}
