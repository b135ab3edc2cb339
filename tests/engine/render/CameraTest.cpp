/*
 * Checks that a camera's projection to screen space can be undone, that its frustum planes face
 * inward, and that Camera::main() keeps agreeing with a plain search of the scene. The projection
 * test runs once for each parameter row, placing a point relative to the camera and bringing it
 * back both as a point and as a ray. The main camera test instead changes one scene step by step
 * and compares the two lookups after each change, so its steps depend on those before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct CameraCase {
  // Becomes the suffix of the generated test's name, so it must be unique among the rows and hold
  // only letters, digits or underscores.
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
  // The offset is built from the camera's own axes, so only the forward part counts as depth: 7
  // units ahead must give a screen z of 7, whatever the rotation.
  Vector3 world0 = c.position + cam->transform()->forward() * 7.0f + cam->transform()->right() * 1.5f +
                   cam->transform()->up() * -0.75f;
  Vector3 screen = cam->WorldToScreenPoint(world0);
  EXPECT_NEAR(screen.z, 7.0f, 1e-3f);
  Vector3 back = cam->ScreenToWorldPoint(screen);
  EXPECT_NEAR(Vector3::Distance(back, world0), 0.0f, 1e-3f);
  Ray ray = cam->ScreenPointToRay(screen);
  Vector3 toPoint = world0 - ray.origin;
  // Taking away the part of toPoint that lies along the ray leaves its distance from the ray's
  // line; this needs a direction of unit length.
  Vector3 offAxis = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
  EXPECT_NEAR(offAxis.magnitude(), 0.0f, 1e-3f);
  // The distance alone would also accept a point behind the origin, so the sign along the ray is
  // checked too.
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
  EXPECT_NEAR(s.x, 270.0f, 1e-3f);
  EXPECT_NEAR(s.y, 480.0f, 1e-3f);
  auto planes = cam->CalculateFrustumPlanes();
  for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 10}), 0.0f);
  // Distances are positive inside the frustum, and index 4 must stay the near plane for this check
  // to mean anything.
  EXPECT_LT(planes[4].GetDistanceToPoint({0, 0, 0.1f}), 0.0f) << "in front of the near plane is outside";
}

namespace {

// The scene's search by type, the way the main camera was found before it was kept: the
// reference Camera::main() must agree with.
Camera* SearchedMain(Scene& scene) {
  // The fallback: the first enabled camera in search order, returned only when no enabled one
  // carries the tag.
  Camera* first = nullptr;
  for (Camera* c : scene.FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace

TEST(Camera, MainAgreesWithTheSceneSearchThroughEveryChange) {
  mftest::TestWorld world;
  Scene& scene = world.scene();
  EXPECT_EQ(Camera::main(), nullptr);

  GameObject* a = world.Create("a");
  Camera* camA = a->AddComponent<Camera>();
  GameObject* b = world.Create("b");
  Camera* camB = b->AddComponent<Camera>();
  GameObject* holder = world.Create("holder");
  GameObject* nested = world.Create("nested", holder->transform());
  Camera* camN = nested->AddComponent<Camera>();
  // Two cameras on one object share its tag, so disabling the first must hand over to the second
  // and not to another object.
  Camera* camN2 = nested->AddComponent<Camera>();
  GameObject* deep = world.Create("deep", nested->transform());
  Camera* camD = deep->AddComponent<Camera>();

  struct Step {
    const char* what;
    std::function<void()> change;
    // Null means that no particular camera is asserted for the step, only that both lookups agree.
    Camera* expected;
  };
  // The steps are cumulative. For example, camB is still disabled when the holder goes inactive,
  // which leaves camA. Reordering them could also make a step use an object that an earlier one
  // destroyed.
  const std::vector<Step> steps = {
      {"untagged: the first root's", [] {}, camA},
      {"root order moved", [&] { b->transform()->SetAsFirstSibling(); }, camB},
      {"first untagged disabled", [&] { camB->SetEnabled(false); }, camA},
      {"a descendant tagged", [&] { deep->SetTag("MainCamera"); }, camD},
      {"its ancestor tagged: ancestor first", [&] { nested->SetTag("MainCamera"); }, camN},
      {"first of two on one object disabled", [&] { camN->SetEnabled(false); }, camN2},
      {"the holder made inactive", [&] { holder->SetActive(false); }, camA},
      {"a tagged root appears", [&] { a->SetTag("MainCamera"); }, camA},
      {"holder active and moved before a", [&] { holder->SetActive(true); holder->transform()->SetAsFirstSibling(); }, camN2},
      {"re-tagged away", [&] { nested->SetTag("Untagged"); }, camD},
      {"deep re-parented under b, b first and enabled",
       [&] { deep->transform()->SetParent(b->transform()); camB->SetEnabled(true); b->transform()->SetAsFirstSibling(); }, camD},
      {"deep's camera destroyed at the frame's end", [&] { Destroy(camD); world.Step(); }, camA},
      {"a destroyed at once", [&] { DestroyImmediate(a); }, camB},
      {"b's object destroyed with its children", [&] { Destroy(b); world.Step(); }, camN2},
      {"a camera built in a construction scope counts while it is built",
       [&] {
         ConstructionScope scope(scene);
         GameObject* late = world.Create("late");
         late->SetTag("MainCamera");
         late->AddComponent<Camera>();
         // Checked here because the loop's own comparison runs only after the scope has closed.
         EXPECT_EQ(Camera::main(), SearchedMain(scene)) << "inside the scope";
       },
       nullptr},
      {"the last cameras disabled", [&] {
         for (Camera* c : scene.FindObjectsOfType<Camera>()) c->SetEnabled(false);
       }, nullptr},
  };
  for (const Step& s : steps) {
    s.change();
    Camera* searched = SearchedMain(scene);
    EXPECT_EQ(Camera::main(), searched) << s.what;
    if (s.expected) {
      EXPECT_EQ(searched, s.expected) << s.what << " (the fixture's own expectation)";
    }
  }
  // The last step's null expectation asserts nothing by itself, so this confirms that no main
  // camera is left.
  EXPECT_EQ(Camera::main(), nullptr);
}
