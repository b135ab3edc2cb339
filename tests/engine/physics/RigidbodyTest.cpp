#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace engine;
using mftest::AddBody;
using mftest::MakeBox;
using mftest::MakeGround;
using mftest::MakeSphere;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kG = 9.81f;

// How far a body falls from rest in n fixed steps: velocity first, then position (Bullet's order).
float FallIn(int steps) { return kG * kDt * kDt * static_cast<float>(steps * (steps + 1)) / 2.0f; }

class RigidbodyTest : public ::testing::Test {
 protected:
  mftest::TestWorld world;
};

}  // namespace

TEST_F(RigidbodyTest, AKinematicBodyMadeDynamicWithAnImpulseFallsAndMovesTheRightWay) {
  MakeGround(world);
  GameObject* box = MakeBox(world, {0, 5, 0});
  Rigidbody* rb = AddBody(box, 1.0f, true);
  world.Step(30);
  EXPECT_EQ(box->transform()->position(), (Vector3{0, 5, 0}));

  // As a soldier dies: every part becomes dynamic and is pushed along world z.
  rb->SetIsKinematic(false);
  rb->AddForce({0, 0, 1}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-6f);
  world.Step(30);
  Vector3 p = box->transform()->position();
  EXPECT_NEAR(p.y, 5.0f - FallIn(30), 1e-3f);
  EXPECT_NEAR(p.z, 0.5f, 1e-3f);
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(rb->velocity().y, -kG * 30 * kDt, 1e-3f);

  // It lands on the ground and slides to a stop there.
  world.StepSeconds(4);
  p = box->transform()->position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_GT(p.z, 0.5f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expectedVelocityX;  // after one fixed step, mass 2, push of 2 along x
  };
  Case cases[] = {{ForceMode::Force, 2.0f / 2.0f * kDt},
                  {ForceMode::Acceleration, 2.0f * kDt},
                  {ForceMode::Impulse, 2.0f / 2.0f},
                  {ForceMode::VelocityChange, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* go = MakeSphere(world, {0, 0, 0});
    Rigidbody* rb = AddBody(go, 2.0f);
    rb->SetUseGravity(false);
    rb->AddForce({2, 0, 0}, c.mode);
    world.Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocityX, 1e-5f);
    // A force lasts one step only.
    world.Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocityX, 1e-5f);
    Destroy(go);
    world.Step();
  }
}

TEST_F(RigidbodyTest, DragSlowsABodyByEToTheMinusDragEachSecond) {
  Rigidbody* rb = AddBody(MakeSphere(world, {0, 0, 0}));
  rb->SetUseGravity(false);
  rb->SetDrag(1.0f);
  rb->SetAngularDrag(2.0f);
  rb->SetVelocity({4, 0, 0});
  rb->SetAngularVelocity({0, 90, 0});
  world.Step(60);
  EXPECT_NEAR(rb->velocity().x, 4.0f * std::exp(-1.0f), 0.01f);
  EXPECT_NEAR(rb->angularVelocity().y, 90.0f * std::exp(-2.0f), 0.2f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndIgnorePushes) {
  GameObject* go = MakeBox(world, {0, 2, 0});
  Rigidbody* rb = AddBody(go, 1.0f, true);
  rb->AddForce({100, 0, 0}, ForceMode::Impulse);
  rb->SetVelocity({5, 0, 0});
  world.Step(10);
  EXPECT_EQ(go->transform()->position(), (Vector3{0, 2, 0}));

  // MovePosition moves it at the next step, with the velocity of that move.
  rb->MovePosition({0.5f, 2, 0});
  EXPECT_EQ(rb->position(), (Vector3{0, 2, 0}));
  world.Step();
  EXPECT_EQ(rb->position(), (Vector3{0.5f, 2, 0}));
  EXPECT_NEAR(rb->velocity().x, 0.5f / kDt, 1e-2f);
  rb->MoveRotation(Quaternion::AngleAxis(90, Vector3::up()));
  world.Step();
  EXPECT_NEAR(Quaternion::Angle(go->transform()->rotation(), Quaternion::AngleAxis(90, Vector3::up())), 0.0f, 0.1f);
  EXPECT_NEAR(rb->angularVelocity().y, 90.0f / kDt, 1.0f);
}

TEST_F(RigidbodyTest, ADynamicBodyMadeKinematicStopsWhereItIs) {
  GameObject* ball = MakeSphere(world, {0, 5, 0});
  Rigidbody* rb = AddBody(ball);
  world.Step(10);
  rb->SetIsKinematic(true);
  Vector3 held = ball->transform()->position();
  EXPECT_LT(held.y, 5.0f);
  world.Step(10);
  EXPECT_EQ(ball->transform()->position(), held);
  EXPECT_EQ(rb->velocity(), Vector3::zero());
}

TEST_F(RigidbodyTest, AMovingKinematicBodyPushesADynamicOne) {
  MakeGround(world);
  GameObject* pusher = MakeBox(world, {-2, 0.5f, 0});
  Rigidbody* kinematic = AddBody(pusher, 1.0f, true);
  GameObject* crate = MakeBox(world, {0, 0.5f, 0}, {0.8f, 0.8f, 0.8f});
  AddBody(crate, 1.0f);
  world.Step(30);
  for (int i = 1; i <= 60; ++i) {
    kinematic->MovePosition({-2 + i * 0.05f, 0.5f, 0});
    world.Step();
  }
  // The pusher's face ends at x = 1.5; the crate is ahead of it.
  EXPECT_GT(crate->transform()->position().x, 1.8f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
  GameObject* a = MakeSphere(world, {0, 5, 0});
  Rigidbody* held = AddBody(a);
  held->SetConstraints(RigidbodyConstraints::FreezePositionY);
  held->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  world.Step(30);
  EXPECT_NEAR(a->transform()->position().y, 5.0f, 1e-6f);
  EXPECT_NEAR(a->transform()->position().x, 0.5f, 1e-3f);

  held->SetConstraints(RigidbodyConstraints::FreezeRotationY);
  held->SetAngularVelocity({0, 90, 45});
  EXPECT_NEAR(held->angularVelocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(held->angularVelocity().z, 45.0f, 1e-3f);

  // Setting new constraints replaces the old ones: FreezeRotation after FreezePosition frees
  // the position again, and the body falls.
  held->SetConstraints(RigidbodyConstraints::FreezePosition);
  held->SetConstraints(RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(held->constraints(), RigidbodyConstraints::FreezeRotation);
  world.Step(10);
  EXPECT_LT(a->transform()->position().y, 4.9f);

  held->SetConstraints(RigidbodyConstraints::FreezeAll);
  Vector3 frozen = a->transform()->position();
  held->AddForce({3, 3, 3}, ForceMode::Impulse);
  world.Step(10);
  EXPECT_EQ(a->transform()->position(), frozen);
}

TEST_F(RigidbodyTest, GravitySettingsReachEveryBody) {
  GameObject* floating = MakeSphere(world, {0, 5, 0});
  Rigidbody* rb = AddBody(floating);
  rb->SetUseGravity(false);
  world.Step(20);
  EXPECT_EQ(floating->transform()->position().y, 5.0f);

  GameObject* resting = MakeSphere(world, {5, 0.5f, 0});
  AddBody(resting);
  MakeBox(world, {5, -0.5f, 0}, {2, 1, 2});
  world.StepSeconds(3);
  ASSERT_TRUE(resting->GetComponent<Rigidbody>()->IsSleeping());

  // Upward gravity lifts the sleeping body too; the one without gravity stays.
  Physics::SetGravity({0, 5, 0});
  world.Step(20);
  EXPECT_GT(resting->transform()->position().y, 0.6f);
  EXPECT_EQ(floating->transform()->position().y, 5.0f);
  world.engine().LoadEmptyScene("Next");
  EXPECT_EQ(Physics::gravity(), (Vector3{0, 5, 0}));
}

TEST_F(RigidbodyTest, ABodyAtRestSleepsUntilPushed) {
  MakeGround(world);
  GameObject* box = MakeBox(world, {0, 1, 0});
  Rigidbody* rb = AddBody(box);
  world.StepSeconds(4);
  EXPECT_TRUE(rb->IsSleeping());
  Vector3 rest = box->transform()->position();
  EXPECT_NEAR(rest.y, 0.5f, 0.02f);

  rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb->IsSleeping());
  world.Step(5);
  EXPECT_GT(box->transform()->position().y, rest.y + 0.2f);

  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  Vector3 asleep = box->transform()->position();
  world.Step(5);
  EXPECT_EQ(box->transform()->position(), asleep);
  rb->WakeUp();
  world.Step(5);
  EXPECT_LT(box->transform()->position().y, asleep.y);
}

TEST_F(RigidbodyTest, ColliderOnAChildShapesTheBodyAndSetsItsCentreOfMass) {
  MakeGround(world);
  GameObject* root = world.Create("weapon");
  root->transform()->SetPosition({0, 3, 0});
  GameObject* model = MakeBox(world, {0, 0, 0}, {1, 1, 1}, 0, root->transform(), "model");
  model->transform()->SetLocalPosition({0, 0, 2});
  Rigidbody* rb = AddBody(root, 1.0f);
  world.Step();
  EXPECT_NEAR((rb->centerOfMass() - Vector3{0, 0, 2}).magnitude(), 0.0f, 1e-5f);

  // It falls as one: the box lands on the ground, carrying the root along with it.
  world.StepSeconds(3);
  EXPECT_NEAR(model->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(model->transform()->position().z - root->transform()->position().z, 2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, SettingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
  GameObject* ball = MakeSphere(world, {0, 0, 0});
  Rigidbody* rb = AddBody(ball);
  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  world.Step(6);
  EXPECT_NEAR(ball->transform()->position().x, 0.1f, 1e-4f);
  rb->SetPosition({10, 0, 0});
  world.Step(6);
  EXPECT_NEAR(ball->transform()->position().x, 10.1f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ParentsAreWrittenBeforeTheirChildren) {
  // Two dynamic bodies, one the other's child: each ends where it falls, not where its parent
  // carries it.
  GameObject* parent = MakeSphere(world, {0, 10, 0}, 0.5f, 0, "parent");
  GameObject* child = MakeBox(world, {0, 0, 0}, {1, 1, 1}, 0, parent->transform(), "child");
  child->transform()->SetPosition({3, 10, 0});
  AddBody(child);
  AddBody(parent);
  parent->GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
  world.Step(30);
  EXPECT_NEAR(parent->transform()->position().z, 0.5f, 1e-3f);
  EXPECT_NEAR(child->transform()->position().z, 0.0f, 1e-3f);
  EXPECT_NEAR(child->transform()->position().y, 10.0f - FallIn(30), 1e-3f);
  EXPECT_NEAR(child->transform()->position().x, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithAMessage) {
  Rigidbody* rb = AddBody(MakeSphere(world, {0, 0, 0}));
  rb->SetMass(-1);
  rb->SetMass(0);
  EXPECT_EQ(rb->mass(), 1.0f);
  rb->AddForce({Mathf::Infinity, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(rb->velocity(), Vector3::zero());
  EXPECT_EQ(world.log().Count(LogLevel::Error), 3);
}

TEST_F(RigidbodyTest, ABodySlowerThanItsSleepThresholdsFallsAsleepAndAFasterOneDoesNot) {
  struct Case {
    float linear, degrees;  // thresholds; 0 means the defaults
    bool sleeps;
  };
  for (Case c : {Case{0, 0, false}, Case{1.0f, 90.0f, true}, Case{1.0f, 10.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "thresholds " << c.linear << " m/s, " << c.degrees << " deg/s");
    Rigidbody* rb = AddBody(MakeSphere(world, {0, 0, 0}));
    rb->SetUseGravity(false);
    if (c.linear > 0) rb->SetSleepThresholds(c.linear, c.degrees);
    rb->SetVelocity({0.5f, 0, 0});
    rb->SetAngularVelocity({0, 30, 0});
    world.StepSeconds(3.0);
    EXPECT_EQ(rb->IsSleeping(), c.sleeps);
    EXPECT_EQ(rb->velocity().magnitude() == 0.0f, c.sleeps);
    Destroy(rb->gameObject());
    world.Step();
  }
}
