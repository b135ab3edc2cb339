/*
 * Checks the soldier's physics in its two phases: alive, when kinematic parts follow the animated
 * bones beside one main collider, and dead, when the parts fall under physics held together by
 * joints. The fixture builds a soldier over a ground, and the tests probe it with rays limited to
 * a layer or by reading its bodies and joints directly. Letting go is one-way here, so the falling
 * test builds a new soldier for its next pose.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "game/models/SoldierAnimations.h"
#include "game/models/SoldierBodyParts.h"
#include "game/models/SoldierModel.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/GameWorld.h"

using namespace engine;
using namespace game;
namespace P = game::SoldierParameters;

namespace {

// The two layers must differ: the ray tests use them as masks to tell the main collider from the
// colliders of the body parts, which occupy the same space.
constexpr int kSoldierLayer = 8;
constexpr int kRagdollLayer = 9;

class RagdollFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mftest::MakeGround(world);
    SoldierModelOptions options;
    options.side = SoldierSide::Enemy;
    options.bodyLayer = kSoldierLayer;
    options.ragdollLayer = kRagdollLayer;
    root = BuildSoldierModel(world.scene(), nullptr, options);
    body = root->GetComponent<SoldierBody>();
    world.Step();
  }

  // Returns the largest distance by which any joint is pulled apart at this moment. Each joint's
  // two anchors are taken to world space through their own bodies; in an intact joint they meet,
  // so the distance is near 0. Each joint must have a connected body, and a model without joints
  // would also give 0.
  float WorstJointGap() const {
    float worst = 0;
    for (Joint* j : root->GetComponentsInChildren<Joint>()) {
      Vector3 own = j->transform()->TransformPoint(j->anchor());
      Vector3 other = j->connectedBody()->transform()->TransformPoint(j->connectedAnchor());
      worst = std::max(worst, Vector3::Distance(own, other));
    }
    return worst;
  }

  mftest::GameWorld world;
  GameObject* root = nullptr;
  SoldierBody* body = nullptr;
};

}  // namespace

TEST_F(RagdollFixture, EveryPartHasAColliderAndTheBonesKinematicBodiesHeldByJoints) {
  EXPECT_EQ(body->partColliders.size(), SoldierParts().size());
  EXPECT_EQ(body->ragdollBodies.size(), 12u);
  for (const auto& rb : body->ragdollBodies) EXPECT_TRUE(rb->isKinematic());
  // Twelve bodies need eleven joints to hang together as one tree. The count covers the whole
  // physics world, which holds only this soldier's joints.
  EXPECT_EQ(PhysicsWorld::Get().connectedJointCount(), 11);
  for (const auto& c : body->partColliders) EXPECT_EQ(c->gameObject()->layer(), kRagdollLayer);
  EXPECT_EQ(body->mainCollider->attachedRigidbody(), nullptr);  // static, on the root
}

TEST_F(RagdollFixture, KinematicPartsFollowTheAnimationWhileTheSoldierLives) {
  // Measures the height of the colliders, not of the bones, so it shows whether the physics bodies
  // really moved along. The ray starts 2 units above wherever the chest is now and reports the
  // uppermost part below that point.
  auto chestTop = [&] {
    RaycastHit hit;
    Vector3 above = body->Bone(SoldierBone::Chest)->position() + Vector3{0, 2, 0};
    EXPECT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 5.0f, LayerMask::Of(kRagdollLayer)));
    return hit.point.y;
  };
  float standing = chestTop();
  body->animator->SetTrigger(P::Sit);
  world.StepSeconds(1.0);
  EXPECT_LT(chestTop(), standing - 0.25f);
}

TEST_F(RagdollFixture, DetectionRaysSeeTheMainColliderWhichCanGoAlone) {
  // The ray runs from z = 5 to z = -5 at a height of 1.3, straight through the soldier standing at
  // the origin.
  const Vector3 from{0, 1.3f, 5};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(from, Vector3::back(), hit, 10.0f, LayerMask::Of(kSoldierLayer)));
  EXPECT_EQ(hit.collider.get(), static_cast<Collider*>(body->mainCollider.get()));
  // The main collider has no body of its own, so the hit resolves to the root's transform.
  EXPECT_EQ(hit.transform(), root->transform());

  Destroy(body->mainCollider);
  // There is no step between the Destroy and this ray, so the collider has to be out of the
  // queries at once. The parts must still be hit by the same ray.
  EXPECT_FALSE(Physics::Raycast(from, Vector3::back(), 10.0f, LayerMask::Of(kSoldierLayer)));
  EXPECT_TRUE(Physics::Raycast(from, Vector3::back(), 10.0f, LayerMask::Of(kRagdollLayer)));
  world.Step();
  // After a step the soldier's remaining colliders are exactly the listed parts: the main one is
  // gone and took none of them with it.
  EXPECT_EQ(body->partColliders.size(), root->GetComponentsInChildren<Collider>().size());
}

TEST_F(RagdollFixture, ARagdollLetGoFallsInOnePieceAndComesToRestOnTheGround) {
  struct Case {
    const char* pose;
    bool crouchedAiming;
  };
  for (const Case& c : {Case{"standing", false}, Case{"crouched and aiming", true}}) {
    SCOPED_TRACE(c.pose);
    if (c.crouchedAiming) {
      // The second pose starts the fall from bones bent by both the crouch and the rig
      // constraints, a harder start for the joints than standing upright.
      body->animator->SetTrigger(P::Sit);
      body->animator->SetBool(P::Aim, true);
      for (auto& aim : body->aimConstraints) aim->SetWeight(1);
      body->firstHandConstraint->SetWeight(1);
      body->secondHandConstraint->SetWeight(1);
      body->aimTarget->SetPosition({3, 1.0f, 6});
      world.StepSeconds(1.0);
    }
    // Taken before the fall, as the point from which each part may end at most 2 units away.
    Vector3 start = body->Bone(SoldierBone::Hips)->position();
    // As a soldier dies: the animator stops, the main collider goes, the body falls.
    body->animator->SetEnabled(false);
    Destroy(body->mainCollider);
    body->FallAsRagdoll({0, 0, 1});
    float worstGap = 0;
    int restedAt = -1;
    // Allows 600 frames, 10 s at 60 a second, but stops as soon as the first body sleeps. The
    // checks below then require all the others to be asleep at that same frame.
    for (int frame = 0; frame < 600 && restedAt < 0; ++frame) {
      world.Step();
      // Sampled on each frame because a joint can be torn open by the impact and close again
      // before the body rests.
      worstGap = std::max(worstGap, WorstJointGap());
      if (body->ragdollBodies[0]->IsSleeping()) restedAt = frame;
    }
    EXPECT_GE(restedAt, 0) << "still moving 10 s after the fall";
    EXPECT_LT(worstGap, 0.05f);
    for (const auto& ref : body->ragdollBodies) {
      Rigidbody* rb = ref.get();
      SCOPED_TRACE(rb->gameObject()->name());
      Vector3 p = rb->worldCenterOfMass();
      EXPECT_LT(p.y, 0.45f);   // lying down
      EXPECT_GT(p.y, 0.0f);    // on the ground, not in it
      EXPECT_LT(Vector3::Distance(p, start), 2.0f);  // in one piece, near where it stood
      EXPECT_TRUE(rb->IsSleeping());
    }
    // The next case starts from a new soldier.
    DestroyImmediate(root);
    SoldierModelOptions options;
    options.bodyLayer = kSoldierLayer;
    options.ragdollLayer = kRagdollLayer;
    // The old soldier was destroyed at once, so root and body must both be replaced before the
    // next round reads through them.
    root = BuildSoldierModel(world.scene(), nullptr, options);
    body = root->GetComponent<SoldierBody>();
    world.Step();
  }
}
