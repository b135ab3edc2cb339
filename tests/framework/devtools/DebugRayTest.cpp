#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "framework/devtools/test.h"
#include "framework/di/MonoDI.h"
#include "tests/framework/devtools/LateProbe.h"
#include "tests/support/FrameworkWorld.h"

using engine::Color;
using engine::Debug;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A `test` component at (1, 2, 3) in a scene with a container and a camera, and the debug lines of the last
// frame as the render step would find them.
struct RayScene {
  mftest::FrameworkWorld world;
  Template::test* drawer = nullptr;
  std::vector<Debug::Line> lines;
  explicit RayScene(Vector3 v1, Vector3 v2) {
    {
      engine::ConstructionScope building(world.scene());
      world.scene().CreateGameObject("System")->AddComponent<Template::MonoDI>();
      // A camera brings the render step, which forgets each frame's lines once drawn.
      world.scene().CreateGameObject("camera")->AddComponent<engine::Camera>();
      engine::GameObject* go = world.scene().CreateGameObject("rays");
      go->transform()->SetPosition({1, 2, 3});
      drawer = go->AddComponentWith<Template::test>([&](Template::test& t) {
        t.v1 = v1;
        t.v2 = v2;
      });
      world.scene().CreateGameObject("probe")->AddComponent<devtoolstest::LateProbe>()->onLateUpdate = [this] {
        lines = Debug::lines();
      };
    }
    Debug::ClearLines();
  }
  ~RayScene() { Debug::SetDrawEnabled(false); }
};

}  // namespace

TEST(DebugRays, DrawsTheTwoVectorsAndTheirNegatedProductWhileDebugDrawingIsOn) {
  RayScene s({3, 3, 0}, {1, 2, 0});
  Debug::SetDrawEnabled(true);
  s.world.Step();
  ASSERT_EQ(s.lines.size(), 3u);
  const Vector3 origin{1, 2, 3};
  const Vector3 n1 = Vector3{1, 1, 0}.normalized();
  const Vector3 n2 = Vector3{1, 2, 0}.normalized();
  // n1 x n2 component-wise is (1, 2, 0) / sqrt(10): normalised, (1, 2, 0) / sqrt(5), negated.
  const Vector3 product = -Vector3{1, 2, 0}.normalized();
  struct Expected {
    Vector3 direction;
    Color color;
  };
  const Expected expected[] = {{n1, Color::red()}, {n2, Color::blue()}, {product, Color(1, 0, 1, 1)}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(s.lines[i].start, origin);
    ExpectNear(s.lines[i].end - s.lines[i].start, expected[i].direction);
    EXPECT_EQ(s.lines[i].color, expected[i].color);
  }
  // One frame's lines each frame, not a growing pile.
  s.world.Step(3);
  EXPECT_EQ(s.lines.size(), 3u);
}

TEST(DebugRays, DrawNothingWithDebugDrawingOffAndZeroRaysForZeroVectors) {
  RayScene s({0, 0, 0}, {0, 5, 0});
  s.world.Step();
  EXPECT_TRUE(s.lines.empty());

  Debug::SetDrawEnabled(true);
  s.world.Step();
  ASSERT_EQ(s.lines.size(), 3u);
  // v1 normalises to zero, and so does the product: only the blue ray has a length.
  EXPECT_EQ(s.lines[0].end, s.lines[0].start);
  ExpectNear(s.lines[1].end - s.lines[1].start, {0, 1, 0});
  EXPECT_EQ(s.lines[2].end, s.lines[2].start);
  EXPECT_EQ(s.world.log().Count(engine::LogLevel::Warning), 0);
}
