#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/WorldShape.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct RayCase {
  std::string name;
  WorldShape shape;
  Vector3 origin, direction;
  float maxDistance;
  bool hits;
  float distance;
  Vector3 normal;
};

const Quaternion kY30 = Quaternion::AngleAxis(30, Vector3::up());
const Quaternion kZ90 = Quaternion::AngleAxis(90, Vector3::forward());

std::vector<RayCase> RayCases() {
  WorldShape cube = WorldShape::Box({}, {}, {1, 1, 1});
  WorldShape sphere = WorldShape::Sphere({0, 0, 5}, {}, 0.5f);
  WorldShape capsule = WorldShape::Capsule({0, 0, 5}, {}, 1, 1.0f, 0.5f);  // along y, cap centres at y = +-1
  float inf = Mathf::Infinity;
  return {
      {"box front face", cube, {0, 0, -5}, {0, 0, 1}, inf, true, 4.0f, {0, 0, -1}},
      {"box from above", cube, {0.3f, 7, 0.2f}, {0, -1, 0}, inf, true, 6.0f, {0, 1, 0}},
      // Turned 30 degrees about y, a ray along x through the centre enters the local -x face.
      {"turned box", WorldShape::Box({}, kY30, {1, 1, 1}), {-5, 0, 0}, {1, 0, 0}, inf, true,
       5.0f - 1.0f / std::cos(30 * Mathf::Deg2Rad), kY30 * Vector3::left()},
      // Long along x, then stood up: 4 tall, 1 wide.
      {"stood-up box side", WorldShape::Box({}, kZ90, {2, 0.5f, 0.5f}), {-5, 1.5f, 0}, {1, 0, 0}, inf, true, 4.5f,
       {-1, 0, 0}},
      {"stood-up box passes over", WorldShape::Box({}, kZ90, {2, 0.5f, 0.5f}), {-5, 2.5f, 0}, {1, 0, 0}, inf, false, 0, {}},
      {"box behind the ray", cube, {0, 0, 5}, {0, 0, 1}, inf, false, 0, {}},
      {"box from inside", cube, {0.5f, 0, 0}, {1, 0, 0}, inf, false, 0, {}},
      {"box leaving its face", cube, {1, 0, 0}, {1, 0, 0}, inf, false, 0, {}},
      {"sphere head on", sphere, {0, 0, 0}, {0, 0, 1}, inf, true, 4.5f, {0, 0, -1}},
      {"sphere off centre", sphere, {0.3f, 0, 0}, {0, 0, 1}, inf, true, 4.6f, {0.6f, 0, -0.8f}},
      {"sphere just out of reach", sphere, {0, 0, 0}, {0, 0, 1}, 4.49f, false, 0, {}},
      {"sphere exactly in reach", sphere, {0, 0, 0}, {0, 0, 1}, 4.5f, true, 4.5f, {0, 0, -1}},
      {"sphere missed", sphere, {0.6f, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
      {"sphere from its centre", sphere, {0, 0, 5}, {0, 0, 1}, inf, false, 0, {}},
      {"capsule side", capsule, {0, 0.5f, 0}, {0, 0, 1}, inf, true, 4.5f, {0, 0, -1}},
      {"capsule top cap", capsule, {0, 5, 5}, {0, -1, 0}, inf, true, 3.5f, {0, 1, 0}},
      {"capsule cap from the side", capsule, {0.3f, 1.2f, 0}, {0, 0, 1}, inf, true, 5.0f - std::sqrt(0.12f),
       Vector3{0.3f, 0.2f, -std::sqrt(0.12f)} / 0.5f},
      {"capsule along its axis from below", capsule, {0.2f, -9, 5}, {0, 1, 0}, inf, true, 9.0f - 1.0f - std::sqrt(0.21f),
       Vector3{0.2f, -std::sqrt(0.21f), 0} / 0.5f},
      {"capsule passes beside", capsule, {0.51f, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
      {"capsule from inside", capsule, {0, 0.9f, 5}, {0, 0, 1}, inf, false, 0, {}},
      {"capsule lying along x", WorldShape::Capsule({0, 0, 5}, kZ90, 1, 2.0f, 0.25f), {-9, 0, 5}, {1, 0, 0}, inf, true,
       9.0f - 2.25f, {-1, 0, 0}},
  };
}

}  // namespace

TEST(WorldShape, RaycastsEnterAtTheRightPointWithTheFaceNormal) {
  for (const RayCase& c : RayCases()) {
    SCOPED_TRACE(c.name);
    float distance = -1;
    Vector3 normal;
    bool hit = c.shape.Raycast(c.origin, c.direction.normalized(), c.maxDistance, distance, normal);
    ASSERT_EQ(hit, c.hits);
    if (!hit) continue;
    EXPECT_NEAR(distance, c.distance, kTol);
    ExpectNear(normal, c.normal);
    EXPECT_NEAR(normal.magnitude(), 1.0f, kTol);
  }
}

TEST(WorldShape, SphereOverlapCountsTouchingAndNothingBeyond) {
  struct Case {
    std::string name;
    WorldShape shape;
    Vector3 center;
    float radius;
    bool overlaps;
  };
  WorldShape cube = WorldShape::Box({}, {}, {1, 1, 1});
  WorldShape ball = WorldShape::Sphere({3, 0, 0}, {}, 1.0f);
  WorldShape rod = WorldShape::Capsule({}, {}, 1, 1.0f, 0.5f);
  float corner = std::sqrt(0.5f);  // from (1.5, 1.5, 0) to the cube's edge at (1, 1)
  std::vector<Case> cases = {
      {"sphere touching", ball, {0, 0, 0}, 2.0f, true},
      {"sphere apart", ball, {0, 0, 0}, 1.99f, false},
      {"box edge reached", cube, {1.5f, 1.5f, 0}, corner + 1e-4f, true},
      {"box edge missed", cube, {1.5f, 1.5f, 0}, corner - 1e-3f, false},
      {"centre inside the box", cube, {0.2f, 0.1f, 0}, 0.0f, true},
      {"turned box reaches further", WorldShape::Box({}, Quaternion::AngleAxis(45, Vector3::forward()), {1, 1, 1}),
       {1.3f, 0, 0}, 0.1f, true},
      {"capsule end cap", rod, {0, 2.0f, 0}, 0.5f, true},
      {"beyond the end cap", rod, {0, 2.01f, 0}, 0.5f, false},
      {"capsule side", rod, {1.0f, 0.5f, 0}, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shape.OverlapsSphere(c.center, c.radius), c.overlaps);
  }
}

TEST(WorldShape, BoundsEncloseTurnedShapesTightly) {
  Bounds box = WorldShape::Box({1, 2, 3}, Quaternion::AngleAxis(45, Vector3::forward()), {1, 1, 1}).bounds();
  ExpectNear(box.center, {1, 2, 3});
  ExpectNear(box.extents, {std::sqrt(2.0f), std::sqrt(2.0f), 1});
  Bounds capsule = WorldShape::Capsule({0, 0, 5}, kZ90, 1, 2.0f, 0.25f).bounds();
  ExpectNear(capsule.center, {0, 0, 5});
  ExpectNear(capsule.extents, {2.25f, 0.25f, 0.25f});
}
