/*
 * Checks that a camera's conversions between world and screen agree with one another, in
 * perspective and orthographic views. The parameterised test places a point by the camera's own
 * axes, sends it to the screen and back, then measures how far a ray through that screen point
 * misses it. The last test fixes absolute results for a camera left at its defaults.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct CameraCase {
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {};

}  // namespace

TEST_P(CameraRoundTrip, WorldToScreenAndBackAndRaysThroughThePoint) {
  mftest::TestWorld world;
  const CameraCase& c = GetParam();
  Camera* cam = world.Create("cam")->AddComponent<Camera>();
  cam->orthographic = c.orthographic;
  cam->transform()->SetPosition(c.position);
  cam->transform()->SetEulerAngles(c.euler);
  // Offsets along the camera's own axes put the point 7 ahead, 1.5 right and 0.75 down in every
  // pose, so one expected depth serves all cases.
  Vector3 world0 = c.position + cam->transform()->forward() * 7.0f + cam->transform()->right() * 1.5f +
                   cam->transform()->up() * -0.75f;
  Vector3 screen = cam->WorldToScreenPoint(world0);
  // z is the depth along the forward axis, not the distance to the camera, which would be about
  // 7.2 in the perspective cases. ScreenToWorldPoint below takes it back as its depth.
  EXPECT_NEAR(screen.z, 7.0f, 1e-3f);
  Vector3 back = cam->ScreenToWorldPoint(screen);
  EXPECT_NEAR(Vector3::Distance(back, world0), 0.0f, 1e-3f);
  Ray ray = cam->ScreenPointToRay(screen);
  Vector3 toPoint = world0 - ray.origin;
  // Taking away the part along the ray leaves the perpendicular miss; this holds only if the
  // direction has unit length.
  Vector3 offAxis = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
  EXPECT_NEAR(offAxis.magnitude(), 0.0f, 1e-3f);
  // A point behind the origin could also have no perpendicular miss, so the sign is checked
  // separately.
  EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
                         ::testing::Values(CameraCase{"perspective", false, {0, 5, -8}, {35, 10, 0}},
                                           CameraCase{"orthographic", true, {2, 3, -4}, {20, -30, 5}},
                                           CameraCase{"lookingDown", false, {0, 10, 0}, {90, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, CentreOfScreenIsStraightAheadAndPlanesEncloseIt) {
  mftest::TestWorld world;
  Camera* cam = world.Create("cam")->AddComponent<Camera>();
  Vector3 s = cam->WorldToScreenPoint({0, 0, 10});
  // 270 and 480 are the halves of a 540 x 960 picture.
  EXPECT_NEAR(s.x, 270.0f, 1e-3f);
  EXPECT_NEAR(s.y, 480.0f, 1e-3f);
  auto planes = cam->CalculateFrustumPlanes();
  // A positive distance means the inner side, so a point in view must be positive for each plane;
  // index 4 is the near plane.
  for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 10}), 0.0f);
  EXPECT_LT(planes[4].GetDistanceToPoint({0, 0, 0.1f}), 0.0f) << "in front of the near plane is outside";
}
