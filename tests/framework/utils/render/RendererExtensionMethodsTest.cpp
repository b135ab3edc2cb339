/*
 * Tests the frustum check on bare boxes, without any renderer, against a default camera and then
 * against the same camera turned round. A box counts as visible when it lies even partly within
 * the view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "framework/utils/render/RendererExtensionMethods.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;
using engine::Bounds;
using engine::Vector3;

TEST(RendererExtensionMethods, IsVisibleFromTellsBoxesInsideAcrossAndOutsideTheFrustum) {
  mftest::FrameworkWorld world;
  // At the origin looking down +z: 60 degrees vertically, near 0.3, far 1000, portrait screen.
  engine::Camera* cam = world.Create("cam")->AddComponent<engine::Camera>();
  struct Case {
    const char* name;
    Bounds box;
    bool visible;
  };
  // At depth 10 the view reaches 10 * tan(30), about 5.8, up and down, and less to each side on a
  // portrait screen. A small box centred 20 up or 10 to the left is therefore out.
  const std::vector<Case> cases = {
      {"ahead", Bounds({0, 0, 10}, {1, 1, 1}), true},
      {"partly inside the left plane", Bounds({-4, 0, 10}, {4, 1, 1}), true},
      {"wholly left", Bounds({-10, 0, 10}, {2, 2, 2}), false},
      {"above", Bounds({0, 20, 10}, {2, 2, 2}), false},
      {"behind", Bounds({0, 0, -5}, {2, 2, 2}), false},
      {"across the near plane", Bounds({0, 0, 0}, {1, 1, 1}), true},
      {"beyond the far plane", Bounds({0, 0, 1100}, {10, 10, 10}), false},
      {"across the far plane", Bounds({0, 0, 1000}, {10, 10, 10}), true},
      {"enclosing the camera", Bounds({0, 0, 0}, {5000, 5000, 5000}), true},
  };
  for (const auto& c : cases) EXPECT_EQ(RendererExtensionMethods::IsVisibleFrom(c.box, *cam), c.visible) << c.name;

  // Turned round, the camera sees what was behind it.
  cam->transform()->SetEulerAngles({0, 180, 0});
  EXPECT_TRUE(RendererExtensionMethods::IsVisibleFrom(Bounds({0, 0, -5}, {2, 2, 2}), *cam));
  EXPECT_FALSE(RendererExtensionMethods::IsVisibleFrom(Bounds({0, 0, 10}, {1, 1, 1}), *cam));
}
