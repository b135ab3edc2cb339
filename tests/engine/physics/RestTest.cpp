// Dynamic bodies at rest leave the Bullet world (frozen) and stay exactly where they lay; what
// comes near, pushes them or moves them brings them back, and queries see them meanwhile.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace engine;
using mftest::AddBody;
using mftest::MakeBox;
using mftest::MakeGround;
using mftest::MakeSphere;

namespace {

int Frozen() { return PhysicsWorld::Get().frozenBodyCount(); }

// A box dropped onto the ground and left until it froze.
struct RestingBox {
  explicit RestingBox(mftest::TestWorld& w) {
    MakeGround(w);
    box = MakeBox(w, {0, 1.5f, 0});
    body = AddBody(box);
    for (int i = 0; i < 600 && Frozen() == 0; ++i) w.Step();
  }
  GameObject* box;
  Rigidbody* body;
};

}  // namespace

TEST(RestTest, ABodyAtRestFreezesWhereItLay) {
  mftest::TestWorld w;
  RestingBox r(w);
  ASSERT_EQ(Frozen(), 1);
  EXPECT_TRUE(r.body->IsSleeping());
  EXPECT_EQ(r.body->velocity(), Vector3::zero());
  const Vector3 at = r.box->transform()->position();
  const Quaternion turned = r.box->transform()->rotation();
  EXPECT_NEAR(at.y, 0.5f, 0.05f);
  w.Step(300);
  EXPECT_EQ(Frozen(), 1);
  EXPECT_EQ(r.box->transform()->position(), at);
  EXPECT_EQ(r.box->transform()->rotation(), turned);
  // Seen by queries where it lies.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10.0f));
  EXPECT_EQ(hit.collider->gameObject(), r.box);
  EXPECT_NEAR(hit.point.y, at.y + 0.5f, 0.06f);
}

TEST(RestTest, WhatDisturbsAFrozenBodyBringsItBack) {
  struct Case {
    const char* name;
    std::function<void(mftest::TestWorld&, RestingBox&)> disturb;
    std::function<void(RestingBox&, Vector3 before)> check;
  };
  const Case cases[] = {
      {"an impulse", [](mftest::TestWorld&, RestingBox& r) { r.body->AddForce({4, 0, 0}, ForceMode::Impulse); },
       [](RestingBox& r, Vector3 before) { EXPECT_GT(r.box->transform()->position().x, before.x + 0.3f); }},
      {"a velocity", [](mftest::TestWorld&, RestingBox& r) { r.body->SetVelocity({0, 0, 3}); },
       [](RestingBox& r, Vector3 before) { EXPECT_GT(r.box->transform()->position().z, before.z + 0.3f); }},
      {"its transform set", [](mftest::TestWorld&, RestingBox& r) { r.box->transform()->SetPosition({2, 3, 0}); },
       [](RestingBox& r, Vector3) {
         EXPECT_NEAR(r.box->transform()->position().x, 2.0f, 0.05f);
         EXPECT_LT(r.box->transform()->position().y, 3.0f);  // falls from where it was put
       }},
      {"a ball dropped on it",
       [](mftest::TestWorld& w, RestingBox&) { AddBody(MakeSphere(w, {0, 4, 0}, 0.25f, 0, "ball")); },
       [](RestingBox& r, Vector3 before) {
         // The ball lands on the box, not through it; the box takes the blow where it lies.
         GameObject* ball = r.box->scene()->Find("ball");
         ASSERT_NE(ball, nullptr);
         EXPECT_GT(ball->transform()->position().y, before.y + 0.5f);
       }},
      {"turned kinematic and back",
       [](mftest::TestWorld&, RestingBox& r) {
         r.body->SetIsKinematic(true);
         r.box->transform()->SetPosition({0, 2, 0});
         r.body->SetIsKinematic(false);
       },
       [](RestingBox& r, Vector3) { EXPECT_LT(r.box->transform()->position().y, 2.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mftest::TestWorld w;
    RestingBox r(w);
    ASSERT_EQ(Frozen(), 1);
    const Vector3 before = r.box->transform()->position();
    c.disturb(w, r);
    bool thawed = false;
    for (int i = 0; i < 60; ++i) {
      w.Step();
      thawed = thawed || Frozen() == 0;
    }
    EXPECT_TRUE(thawed);
    c.check(r, before);
  }
}

namespace {

// Two boxes side by side at height y, hinged where they meet.
struct HingedPair {
  GameObject* a;
  GameObject* b;
  Rigidbody* ra;
  Rigidbody* rb;
};
HingedPair MakeHingedPair(mftest::TestWorld& w, float y) {
  GameObject* a = MakeBox(w, {0, y, 0}, {1, 0.3f, 0.3f});
  GameObject* b = MakeBox(w, {1.1f, y, 0}, {1, 0.3f, 0.3f});
  Rigidbody* ra = AddBody(a);
  Rigidbody* rb = AddBody(b);
  a->AddComponentWith<HingeJoint>([&](HingeJoint& j) {
    j.SetConnectedBody(rb);
    j.SetAnchor({0.55f, 0, 0});
    j.SetAxis({0, 0, 1});
  });
  return {a, b, ra, rb};
}

}  // namespace

TEST(RestTest, JointedBodiesFreezeAndThawTogether) {
  mftest::TestWorld w;
  MakeGround(w);
  auto [a, b, ra, rb] = MakeHingedPair(w, 1.0f);
  for (int i = 0; i < 600 && Frozen() == 0; ++i) w.Step();
  ASSERT_EQ(Frozen(), 2);  // never one without the other
  // A push on one brings both back, still held together.
  ra->AddForce({0, 6, 0}, ForceMode::Impulse);
  w.Step();
  EXPECT_EQ(Frozen(), 0);
  EXPECT_FALSE(rb->IsSleeping());
  w.Step(10);
  const Vector3 joinA = a->transform()->TransformPoint({0.55f, 0, 0});
  const Vector3 joinB = b->transform()->TransformPoint({-0.55f, 0, 0});
  EXPECT_LT((joinA - joinB).magnitude(), 0.05f);
}

TEST(RestTest, ABodyHangingFromAKinematicOneFollowsItWhenItMoves) {
  mftest::TestWorld w;
  GameObject* hook = MakeBox(w, {0, 3, 0}, {0.2f, 0.2f, 0.2f});
  Rigidbody* hookBody = AddBody(hook, 1.0f, true);
  GameObject* weight = MakeBox(w, {0, 2, 0}, {0.3f, 0.3f, 0.3f});
  AddBody(weight);
  weight->AddComponentWith<HingeJoint>([&](HingeJoint& j) {
    j.SetConnectedBody(hookBody);
    j.SetAnchor({0, 1, 0});
    j.SetAxis({0, 0, 1});
  });
  for (int i = 0; i < 600 && Frozen() == 0; ++i) w.Step();
  ASSERT_EQ(Frozen(), 1);
  hook->transform()->SetPosition({5, 3, 0});  // far beyond the weight's box in one step
  w.Step();
  EXPECT_EQ(Frozen(), 0);
  w.Step(30);
  // Still hung from the hook where it went (swinging from it; the joint catching up).
  EXPECT_LT((weight->transform()->TransformPoint({0, 1, 0}) - Vector3{5, 3, 0}).magnitude(), 0.25f);
}

TEST(RestTest, AKinematicBodyPassingByLeavesItAndOneMovingIntoItShovesIt) {
  for (float lane : {1.2f, 0.3f}) {  // the slab's near side: clear of the box's (x = 0.5), or into it
    SCOPED_TRACE(lane);
    mftest::TestWorld w;
    RestingBox r(w);
    ASSERT_EQ(Frozen(), 1);
    GameObject* slab = MakeBox(w, {lane + 0.25f, 0.5f, -2.0f}, {0.5f, 1, 0.4f});
    AddBody(slab, 1.0f, true);
    const Vector3 at = r.box->transform()->position();
    for (int i = 0; i < 40; ++i) {
      slab->transform()->SetPosition({lane + 0.25f, 0.5f, -2.0f + 0.1f * static_cast<float>(i)});
      w.Step();

    }
    if (lane > 1.0f) {
      EXPECT_EQ(Frozen(), 1);
      EXPECT_EQ(r.box->transform()->position(), at);
    } else {
      EXPECT_GT((r.box->transform()->position() - at).magnitude(), 0.1f);
    }
  }
}

TEST(RestTest, ABodyThatNeverSleepsNeverFreezes) {
  mftest::TestWorld w;
  MakeGround(w);
  GameObject* box = MakeBox(w, {0, 1.5f, 0});
  AddBody(box)->SetSleepThresholds(0.0f, 0.0f);
  w.Step(600);
  EXPECT_EQ(Frozen(), 0);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST(RestTest, AKinematicBodyCarriedByOneAtRestDoesNotKeepItAwake) {
  // The carried body (a weapon in a dead hand) follows every quiver of its carrier, so it is on
  // the move whenever the carrier is: it must not count as what disturbs the carrier. Here the
  // carrier turns too slowly to leave its rest (2 degrees a second, floating), and its load
  // sits a little above it, nearer than what keeps a body from freezing.
  mftest::TestWorld w;
  GameObject* carrier = MakeBox(w, {0, 1.5f, 0});
  Rigidbody* body = AddBody(carrier);
  body->SetUseGravity(false);
  body->SetAngularDrag(0.0f);
  body->SetAngularVelocity({0, 2, 0});
  GameObject* carried = MakeBox(w, {0, 2.2f, 0}, {0.3f, 0.3f, 0.3f}, 0, carrier->transform(), "carried");
  AddBody(carried, 1.0f, true);
  int frozenAt = -1;
  for (int i = 0; i < 90 && frozenAt < 0; ++i) {
    w.Step();
    if (Frozen() == 1) frozenAt = i;
  }
  ASSERT_GE(frozenAt, 0) << "its load kept it awake";
  EXPECT_GE(frozenAt, 44);  // after its 0.75 s of calm
  const Vector3 at = carried->transform()->position();
  w.Step(120);
  EXPECT_EQ(Frozen(), 1);
  EXPECT_EQ(carried->transform()->position(), at);
}

TEST(RestTest, SleepPutsAJointedGroupToRestWhereItStandsUntilPushed) {
  mftest::TestWorld w;
  MakeGround(w);
  auto [a, b, ra, rb] = MakeHingedPair(w, 3.0f);
  w.Step(10);  // falling
  // One of them alone is not at rest: its partner still falls and carries it along.
  ra->Sleep();
  w.Step();
  EXPECT_EQ(Frozen(), 0);
  ra->Sleep();
  rb->Sleep();
  w.Step();
  EXPECT_EQ(Frozen(), 2);
  const Vector3 atA = a->transform()->position(), atB = b->transform()->position();
  w.Step(120);
  EXPECT_EQ(Frozen(), 2);
  EXPECT_EQ(a->transform()->position(), atA);
  EXPECT_EQ(b->transform()->position(), atB);
  EXPECT_GT(atA.y, 2.0f);
  rb->WakeUp();
  w.Step(30);
  EXPECT_EQ(Frozen(), 0);
  EXPECT_LT(a->transform()->position().y, atA.y - 0.2f);
}
