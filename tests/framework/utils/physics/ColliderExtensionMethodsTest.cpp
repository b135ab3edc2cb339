#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FrameworkWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "framework/utils/physics/ColliderExtensionMethods.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace Template;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A slab 1 m thick whose top face passes through the origin, tilted by `degrees` about z.
void MakeSlope(mftest::FrameworkWorld& world, float degrees) {
  engine::GameObject* go = mftest::MakeBox(world, {0, 0, 0}, {40, 1, 40}, 0, nullptr, "slope");
  Quaternion tilt = Quaternion::Euler(0, 0, degrees);
  go->transform()->SetPositionAndRotation(tilt * Vector3{0, -0.5f, 0}, tilt);
}

// The point `gap` metres off the slope's surface, along its normal, above the origin.
Vector3 OffSlope(float degrees, float gap) { return Quaternion::Euler(0, 0, degrees) * Vector3{0, gap, 0}; }

enum class Shape { Sphere, UprightCapsule, LyingCapsule };

// A collider of radius 0.5 whose surface is `gap` metres off a slope of `slope` degrees.
bool Grounded(Shape shape, float slope, float gap, float slopeLimit) {
  mftest::FrameworkWorld world;
  MakeSlope(world, slope);
  const float r = 0.5f;
  switch (shape) {
    case Shape::Sphere: {
      engine::GameObject* go = mftest::MakeSphere(world, OffSlope(slope, r + gap), r);
      return ColliderExtensionMethods::IsGrounded(*go->GetComponent<engine::SphereCollider>(), slopeLimit);
    }
    case Shape::UprightCapsule: {
      // Height 2: the centre is a half height above the lowest point, which is the lower cap's.
      engine::GameObject* go = mftest::MakeCapsule(world, OffSlope(slope, r + gap) + Vector3{0, 0.5f, 0}, r, 2.0f);
      return ColliderExtensionMethods::IsGrounded(*go->GetComponent<engine::CapsuleCollider>(), slopeLimit);
    }
    case Shape::LyingCapsule: {
      engine::GameObject* go = mftest::MakeCapsule(world, OffSlope(slope, r + gap), r, 2.0f, 2);
      return ColliderExtensionMethods::IsGrounded(*go->GetComponent<engine::CapsuleCollider>(), slopeLimit);
    }
  }
  return false;
}

}  // namespace

TEST(ColliderExtensionMethods, IsGroundedOnFlatGroundOnSlopesAndInTheAir) {
  struct Case {
    const char* name;
    float slope;
    float gap;
    float limit;
    bool grounded;
  };
  const std::vector<Case> cases = {
      {"resting on flat ground", 0, 0, 45, true},
      {"a few millimetres above it", 0, 0.005f, 45, true},
      {"five centimetres above it", 0, 0.05f, 45, false},
      {"in the air", 0, 1.0f, 45, false},
      {"resting on a gentle slope", 20, 0, 45, true},
      {"resting on a slope steeper than the limit", 50, 0, 45, false},
      {"resting on a slope exactly at the limit", 30, 0, 30, false},
      {"above a gentle slope", 20, 0.5f, 45, false},
  };
  const std::pair<Shape, const char*> shapes[] = {
      {Shape::Sphere, "sphere"}, {Shape::UprightCapsule, "upright capsule"}, {Shape::LyingCapsule, "lying capsule"}};
  for (const auto& [shape, shapeName] : shapes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(shapeName) + " " + c.name);
      EXPECT_EQ(Grounded(shape, c.slope, c.gap, c.limit), c.grounded);
    }
  }
}

TEST(ColliderExtensionMethods, IsGroundedFollowsTheTransformsScaleAndOffsetCentre) {
  mftest::FrameworkWorld world;
  mftest::MakeGround(world);
  // Radius 0.5 at scale 2 is a sphere of 1 m: resting with its centre 1 m up.
  engine::GameObject* go = mftest::MakeSphere(world, {0, 1, 0}, 0.5f);
  go->transform()->SetLocalScale({2, 2, 2});
  auto& sphere = *go->GetComponent<engine::SphereCollider>();
  EXPECT_TRUE(ColliderExtensionMethods::IsGrounded(sphere, 45));
  // At scale 1 the same object floats half a metre up.
  go->transform()->SetLocalScale({1, 1, 1});
  EXPECT_FALSE(ColliderExtensionMethods::IsGrounded(sphere, 45));
  // A centre offset downwards brings it back to the ground.
  sphere.SetCenter({0, -0.5f, 0});
  EXPECT_TRUE(ColliderExtensionMethods::IsGrounded(sphere, 45));

  // A capsule shorter than its diameter is a sphere: its lowest point is one radius down.
  engine::GameObject* stub = mftest::MakeCapsule(world, {3, 0.5f, 0}, 0.5f, 0.4f);
  EXPECT_TRUE(ColliderExtensionMethods::IsGrounded(*stub->GetComponent<engine::CapsuleCollider>(), 45));
}

TEST(ColliderExtensionMethods, AFallingBodyIsGroundedOnceItLands) {
  mftest::FrameworkWorld world;
  mftest::MakeGround(world);
  engine::GameObject* ball = mftest::MakeSphere(world, {0, 2, 0}, 0.5f);
  mftest::AddBody(ball);
  auto& sphere = *ball->GetComponent<engine::SphereCollider>();
  EXPECT_FALSE(ColliderExtensionMethods::IsGrounded(sphere, 45));
  world.StepSeconds(2.0);
  EXPECT_TRUE(ColliderExtensionMethods::IsGrounded(sphere, 45));
}

// The ground check casts on the default ray layers: ground on "Ignore Raycast" (where the
// soldiers' ragdoll bones lie) is not ground, ground on any other layer is.
TEST(ColliderExtensionMethods, IsGroundedDoesNotSeeTheIgnoreRaycastLayer) {
  for (int layer : {0, 8, engine::Physics::IgnoreRaycastLayer}) {
    SCOPED_TRACE(layer);
    mftest::TestWorld world;
    mftest::MakeBox(world, {0, -0.5f, 0}, {10, 1, 10}, layer, nullptr, "ground");
    auto& sphere = *mftest::MakeSphere(world, {0, 0.5f, 0}, 0.5f)->GetComponent<engine::SphereCollider>();
    EXPECT_EQ(ColliderExtensionMethods::IsGrounded(sphere, 45), layer != engine::Physics::IgnoreRaycastLayer);
  }
}
