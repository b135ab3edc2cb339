#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace engine;
using mftest::AddBody;
using mftest::MakeCapsule;
using mftest::MakeGround;

namespace {

// How far apart the two ends of a joint are: 0 while it holds.
float Gap(const Joint& j) {
  Vector3 own = j.transform()->TransformPoint(j.anchor());
  Vector3 other = j.connectedBody() ? j.connectedBody()->transform()->TransformPoint(j.connectedAnchor())
                                    : j.connectedAnchor();
  return Vector3::Distance(own, other);
}

class JointTest : public ::testing::Test {
 protected:
  // Three parts lying end to end along x at height 3, each 1 m long and 0.3 m thick, kinematic,
  // each held to the one before it at their shared end: a small ragdoll of a limb, a trunk (a box,
  // so the whole cannot roll away like a log) and a limb. As in a skeleton, each part is the
  // child of the one before, and the first is the child of the soldier's root.
  void BuildChain() {
    root = world.Create("soldier");
    Transform* parent = root->transform();
    for (int i = 0; i < 3; ++i) {
      GameObject* part = world.Create("part" + std::to_string(i), parent);
      part->transform()->SetPosition({0.5f + static_cast<float>(i), 3, 0});
      if (i == 1) {
        part->AddComponentWith<BoxCollider>([](BoxCollider& c) { c.SetSize({1, 0.3f, 0.3f}); });
      } else {
        part->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) {
          c.SetDirection(0);
          c.SetRadius(0.15f);
          c.SetHeight(1.0f);
        });
      }
      parts.push_back(AddBody(part, 2.0f, true));
      parent = part->transform();
      if (i == 0) continue;
      joints.push_back(part->AddComponentWith<CharacterJoint>([&](CharacterJoint& j) {
        j.SetConnectedBody(parts[static_cast<size_t>(i - 1)]);
        j.SetAnchor({-0.5f, 0, 0});
        j.SetAxis({1, 0, 0});
        j.SetSwingAxis({0, 1, 0});
      }));
    }
  }

  void LetGo() {
    for (Rigidbody* rb : parts) {
      rb->SetIsKinematic(false);
      rb->AddForce({0, 0, 1}, ForceMode::Impulse);
    }
  }

  float WorstGap() const {
    float worst = 0.0f;
    for (Joint* j : joints) worst = std::max(worst, Gap(*j));
    return worst;
  }

  GameObject* root = nullptr;
  mftest::TestWorld world;
  std::vector<Rigidbody*> parts;
  std::vector<Joint*> joints;
};

}  // namespace

TEST_F(JointTest, AKinematicChainMadeDynamicFallsInOnePieceAndComesToRest) {
  MakeGround(world);
  BuildChain();
  world.Step(10);
  ASSERT_EQ(PhysicsWorld::Get().connectedJointCount(), 2);
  EXPECT_EQ(parts[2]->transform()->position(), (Vector3{2.5f, 3, 0}));

  LetGo();
  float worstGap = 0.0f;
  for (int frame = 0; frame < 300; ++frame) {
    world.Step();
    worstGap = std::max(worstGap, WorstGap());
  }
  EXPECT_EQ(PhysicsWorld::Get().connectedJointCount(), 2);
  EXPECT_LT(worstGap, 0.03f);
  for (Rigidbody* rb : parts) {
    SCOPED_TRACE(rb->gameObject()->name());
    Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.y, 0.15f, 0.05f);  // lying on the ground
    EXPECT_GT(p.z, 0.1f);            // pushed along z
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  }
}

TEST_F(JointTest, AShrinkingRagdollKeepsItsJointsAtItsShrinkingEnds) {
  // A dead soldier shrinks away: its root is scaled to nothing while the parts lie there.
  MakeGround(world);
  BuildChain();
  world.Step();
  LetGo();
  world.StepSeconds(3);
  float worstGap = 0.0f;
  for (int frame = 1; frame <= 18; ++frame) {
    float scale = 1.0f - 0.9f * static_cast<float>(frame) / 18.0f;
    root->transform()->SetLocalScale({scale, scale, scale});
    world.Step();
    worstGap = std::max(worstGap, WorstGap());
    for (Rigidbody* rb : parts) ASSERT_LT(rb->transform()->position().y, 0.5f) << "frame " << frame;
  }
  EXPECT_LT(worstGap, 0.03f);
  EXPECT_EQ(PhysicsWorld::Get().connectedJointCount(), 2);
}

TEST_F(JointTest, HingeLimitsHoldAPendulum) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "limited" : "free");
    // A rod hanging sideways from a hinge at the world point (0, 5, 0), about the z axis.
    GameObject* rod = MakeCapsule(world, {1, 5, 0}, 0.1f, 2.0f, 0, "rod");
    AddBody(rod);
    auto* hinge = rod->AddComponentWith<HingeJoint>([&](HingeJoint& h) {
      h.SetAnchor({-1, 0, 0});
      h.SetAxis({0, 0, 1});
      h.SetUseLimits(limited);
      h.SetLimits({-30, 30});
    });
    float widest = 0.0f, worstGap = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
      world.Step();
      widest = std::max(widest, std::fabs(hinge->angle()));
      worstGap = std::max(worstGap, Gap(*hinge));
    }
    EXPECT_TRUE(hinge->IsConnected());
    // A limit is met hard at the end of a fall; the joint gives a little then.
    EXPECT_LT(worstGap, 0.05f);
    if (limited) {
      EXPECT_LT(widest, 35.0f);
      EXPECT_GT(widest, 25.0f);
    } else {
      EXPECT_GT(widest, 80.0f);
    }
    Destroy(rod);
    world.Step();
  }
}

TEST_F(JointTest, AJointLetsGoWhenItsConnectedBodyGoes) {
  BuildChain();
  for (Rigidbody* rb : parts) rb->SetIsKinematic(false);
  parts[0]->SetIsKinematic(true);  // the first limb stays where it is; the others hang from it
  world.Step(120);
  EXPECT_LT(Gap(*joints[1]), 0.03f);
  float hanging = parts[2]->transform()->position().y;
  EXPECT_GT(hanging, 1.0f);

  // The middle part's body goes (its collider stays, now part of the first part's body).
  Destroy(parts[1]);
  world.Step();
  EXPECT_EQ(PhysicsWorld::Get().connectedJointCount(), 0);
  EXPECT_FALSE(joints[1]->IsConnected());
  // Held, the last limb could never get below y = 1; free, it falls about 5 m in a second.
  world.Step(60);
  EXPECT_LT(parts[2]->transform()->position().y, hanging - 2.5f);
}

TEST_F(JointTest, AJointWithoutABodyOnItsObjectWarnsOnceAndHoldsNothing) {
  GameObject* loose = MakeCapsule(world, {0, 1, 0}, 0.2f, 1.0f);
  auto* hinge = loose->AddComponent<HingeJoint>();
  world.Step(3);
  EXPECT_FALSE(hinge->IsConnected());
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "has no Rigidbody"), 1);

  // Given a body, it connects.
  AddBody(loose);
  world.Step();
  EXPECT_TRUE(hinge->IsConnected());
}
