// Kinematic bodies with nothing dynamic near leave the Bullet world; nothing may tell: what
// comes near meets them as before, queries see them, and they come back to turn dynamic.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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

constexpr int kLayer = 5;

int Parked() { return PhysicsWorld::Get().parkedBodyCount(); }

}  // namespace

TEST(ParkingTest, WhatComesNearAParkedBodyMeetsItAsBefore) {
  struct Case {
    const char* name;
    Vector3 start, velocity;  // of a ball, towards a kinematic slab at the origin
    bool throughTransform;     // the slab moves by its transform, not by MovePosition
  };
  for (const Case& c : {Case{"dropped from high", {0, 12, 0}, {0, 0, 0}, false},
                        Case{"thrown fast from the side", {-12, 0, 0}, {30, 0, 0}, false},
                        Case{"met by a slab moved through its transform", {6, 0, 0}, {0, 0, 0}, true}}) {
    SCOPED_TRACE(c.name);
    mftest::TestWorld w;
    GameObject* slab = MakeBox(w, {0, 0, 0}, {2, 0.5f, 2});
    AddBody(slab, 1.0f, true);
    w.Step(2);
    EXPECT_EQ(Parked(), 1);

    GameObject* ball = MakeSphere(w, c.start, 0.25f);
    Rigidbody* rb = AddBody(ball);
    rb->SetUseGravity(!c.throughTransform && c.velocity == Vector3::zero());
    rb->SetVelocity(c.velocity);
    for (int i = 0; i < 120; ++i) {
      if (c.throughTransform) slab->transform()->SetPosition({i * 0.05f, 0, 0});
      w.Step();
    }
    Vector3 p = ball->transform()->position();
    if (c.throughTransform) {
      EXPECT_GT(p.x, 7.0f);  // pushed ahead of the slab's face (x = 6 + 1 at the end)
    } else if (c.velocity == Vector3::zero()) {
      EXPECT_NEAR(p.y, 0.25f + 0.25f, 0.05f);  // resting on the slab's top
      EXPECT_NEAR(p.x, 0.0f, 0.01f);
    } else {
      EXPECT_LT(p.x, -1.0f);  // bounced off or stopped at its side, never through
    }
  }
}

TEST(ParkingTest, QueriesSeeParkedBodiesByEitherWay) {
  mftest::TestWorld world;
  GameObject* slab = MakeBox(world, {0, 0, 0}, {1, 1, 1}, kLayer);
  AddBody(slab, 1.0f, true);
  world.Step(2);
  ASSERT_EQ(Parked(), 1);
  // Few colliders in the mask: tested directly. Many (past the broad phase's threshold): the
  // broad phase, with the parked ones tested beside it.
  for (int many : {0, 80}) {
    SCOPED_TRACE(many);
    for (int i = 0; i < many; ++i) MakeBox(world, {100.0f + 2.0f * i, 0, 50}, {1, 1, 1}, kLayer);
    slab->transform()->SetPosition({0, 0, 1.0f + many * 0.01f});  // moved while parked
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit, 20.0f, LayerMask::Of(kLayer)));
    EXPECT_EQ(hit.collider->gameObject(), slab);
    EXPECT_NEAR(hit.distance, 5.0f + 0.5f + many * 0.01f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), slab);
    std::vector<Ref<Collider>> found = Physics::OverlapSphere({0, 0, 2.0f}, 0.7f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), slab);
    EXPECT_EQ(Parked(), 1);
  }
  Destroy(slab);
  world.Step();
  EXPECT_EQ(Parked(), 0);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vector3::forward(), 20.0f, LayerMask::Of(kLayer)));
}

TEST(ParkingTest, AParkedBodyMadeDynamicFallsFromWhereItStands) {
  mftest::TestWorld world;
  MakeGround(world);
  GameObject* box = MakeBox(world, {0, 3, 0});
  Rigidbody* rb = AddBody(box, 1.0f, true);
  world.Step(2);
  box->transform()->SetPosition({1, 4, 0});
  rb->SetIsKinematic(false);
  EXPECT_EQ(Parked(), 0);
  world.Step();
  EXPECT_LT(box->transform()->position().y, 4.0f);
  EXPECT_NEAR(box->transform()->position().x, 1.0f, 1e-4f);
  world.Step(180);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}
