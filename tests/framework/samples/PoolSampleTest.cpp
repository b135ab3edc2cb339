/*
 * Drives the pool sample by key presses: a press of Space shows a box, which parks and hides
 * itself after two seconds. The tests compare the boxes in the scene, active or not, with the
 * pool's count to tell reuse from creation.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/pools/Pool.h"
#include "framework/samples/PoolController.h"
#include "framework/samples/PoolObjectMono.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;

namespace {

class PoolSample : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pool is static, so boxes parked by an earlier test could otherwise be reused here.
    Pool<PoolObjectMono>::ForceClearAll();
    controller = world.Create("controller")->AddComponentWith<PoolController>([](PoolController& c) {
      c.prefab = {"box", [](engine::Scene& s, engine::Transform* parent) {
                    engine::GameObject* go = s.CreateGameObject("box", parent);
                    go->AddComponent<PoolObjectMono>();
                    return go;
                  }};
    });
  }

  int Boxes(bool activeOnly) const {
    // The flag is inverted because the search takes whether to include inactive objects.
    return static_cast<int>(world.scene().FindObjectsOfType<PoolObjectMono>(!activeOnly).size());
  }

  // Mutable so that the const Boxes can search the scene.
  mutable mftest::FrameworkWorld world;
  PoolController* controller = nullptr;
};

}  // namespace

TEST_F(PoolSample, TwoPressesMakeTwoObjectsAndTheNextTwoReuseThem) {
  world.PressKey(engine::KeyCode::Space);
  world.PressKey(engine::KeyCode::Space);
  EXPECT_EQ(Boxes(false), 2);
  EXPECT_EQ(Boxes(true), 2);

  world.StepSeconds(2.1);
  EXPECT_EQ(Boxes(true), 0) << "parked after two seconds, and hidden";
  EXPECT_EQ(Pool<PoolObjectMono>::Count(), 2u);

  world.PressKey(engine::KeyCode::Space);
  world.PressKey(engine::KeyCode::Space);
  EXPECT_EQ(Boxes(false), 2) << "no new object";
  EXPECT_EQ(Boxes(true), 2);
  // Both parked boxes were taken out again: the pool is empty and the total is still 2.
  EXPECT_EQ(Pool<PoolObjectMono>::Count(), 0u);
}

TEST_F(PoolSample, ControllerClearsThePoolWhenItGoes) {
  world.PressKey(engine::KeyCode::Space);
  world.StepSeconds(2.1);
  ASSERT_EQ(Pool<PoolObjectMono>::Count(), 1u);
  // Destroys the component alone, not its game object; that is enough to have the pool cleared.
  engine::Destroy(controller);
  world.Step();
  EXPECT_EQ(Pool<PoolObjectMono>::Count(), 0u);
}
