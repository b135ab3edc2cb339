/*
 * Runs the RoundMesh and RoundMeshV2 components against a real Material and checks what they write
 * into it as frames pass. Each test builds a DriverScene, gives a driver its centre, material and
 * numbers before it wakes, then steps the world and reads the values back from the material. The
 * drivers must follow later changes to their fields and to the centre. Without a centre or a
 * material they must leave the material's version untouched and warn once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "framework/devtools/RoundMesh.h"
#include "framework/devtools/RoundMeshV2.h"
#include "tests/support/FrameworkWorld.h"

using engine::Material;
using engine::Vector4;

namespace {

// A centre object under a moved parent, so its local and world positions differ.
struct DriverScene {
  mftest::FrameworkWorld world;
  engine::GameObject* parent = world.Create("parent");
  engine::GameObject* center = world.Create("center", parent->transform());
  std::shared_ptr<Material> material = std::make_shared<Material>("RoundMesh");
  DriverScene() {
    parent->transform()->SetPosition({100, 0, 0});
    center->transform()->SetLocalPosition({1, 2, 3});
  }
};

}  // namespace

TEST(ShaderDrivers, RoundMeshFeedsCentreDirectionAndPowerEveryFrame) {
  DriverScene s;
  auto& driver = *s.world.Create("driver")->AddComponentWith<Template::RoundMesh>([&](Template::RoundMesh& d) {
    d.Center = s.center->transform();
    d.Material = s.material;
    d.Power = 0.75f;
    d.Direction = {0, -1, 0.5f};
  });
  s.world.Step();
  // The parent stands at x = 100, so the centre's world position is (101, 2, 3). Expecting (1, 2,
  // 3) pins the driver to the local position, with w filled as 0.
  EXPECT_EQ(s.material->GetVector("_Center"), Vector4(1, 2, 3, 0));
  EXPECT_EQ(s.material->GetVector("_Direction"), Vector4(0, -1, 0.5f, 0));
  EXPECT_EQ(s.material->GetFloat("_Power"), 0.75f);
  // The renderer reads them from the material's state.
  EXPECT_EQ(s.material->state().center, Vector4(1, 2, 3, 0));
  EXPECT_EQ(s.material->state().power, 0.75f);

  // Followed frame by frame.
  s.center->transform()->SetLocalPosition({-4, 0, 2});
  driver.Power = 2.0f;
  s.world.Step();
  EXPECT_EQ(s.material->state().center, Vector4(-4, 0, 2, 0));
  EXPECT_EQ(s.material->state().power, 2.0f);
}

TEST(ShaderDrivers, RoundMeshV2FeedsCentrePowerAndOffsetEveryFrame) {
  DriverScene s;
  s.material->SetShader("RoundMeshV2");
  auto& driver = *s.world.Create("driver")->AddComponentWith<Template::RoundMeshV2>([&](Template::RoundMeshV2& d) {
    d.Center = s.center->transform();
    d.Material = s.material;
    d.Power = 0.5f;
    d.Offset = -3.0f;
  });
  s.world.Step();
  EXPECT_EQ(s.material->state().center, Vector4(1, 2, 3, 0));
  EXPECT_EQ(s.material->state().power, 0.5f);
  EXPECT_EQ(s.material->state().offset, -3.0f);

  driver.Offset = 1.25f;
  s.world.Step();
  EXPECT_EQ(s.material->GetFloat("_Offset"), 1.25f);
}

TEST(ShaderDrivers, WithoutACentreOrAMaterialTheyWarnOnceAndChangeNothing) {
  DriverScene s;
  const uint64_t version = s.material->version();
  s.world.Create("no centre")->AddComponentWith<Template::RoundMesh>([&](Template::RoundMesh& d) {
    d.Material = s.material;
  });
  s.world.Create("no material")->AddComponentWith<Template::RoundMeshV2>([&](Template::RoundMeshV2& d) {
    d.Center = s.center->transform();
  });
  // Five frames with two incomplete drivers must still give two warnings, one per driver and not
  // one per frame.
  s.world.Step(5);
  EXPECT_EQ(s.material->version(), version);
  EXPECT_EQ(s.world.log().Count(engine::LogLevel::Warning, "drives no shader"), 2);

  // A centre destroyed later stops the driving the same way.
  auto& driven = *s.world.Create("driven")->AddComponentWith<Template::RoundMesh>([&](Template::RoundMesh& d) {
    d.Center = s.center->transform();
    d.Material = s.material;
  });
  s.world.Step();
  EXPECT_NE(s.material->version(), version);
  engine::Destroy(s.center);
  s.world.Step();
  // The version is read after a step, so the destruction has taken effect by then. The three steps
  // that follow must add no write, and the third driver brings the warnings from 2 to 3.
  const uint64_t afterDestroy = s.material->version();
  s.world.Step(3);
  EXPECT_EQ(s.material->version(), afterDestroy);
  EXPECT_TRUE(driven.Center.IsDestroyed());
  EXPECT_EQ(s.world.log().Count(engine::LogLevel::Warning, "drives no shader"), 3);
}
