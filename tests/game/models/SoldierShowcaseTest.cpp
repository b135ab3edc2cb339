/*
 * Plays the soldier showcase scene and looks in twice: after 3.5 s the soldier must stand at its
 * waypoint, and after 9.5 s it must have become a ragdoll, with no warning or error logged.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/models/SoldierModel.h"
#include "game/models/SoldierShowcase.h"
#include "tests/support/GameWorld.h"

using namespace engine;
using namespace game;

TEST(SoldierShowcase, ARoundRunsToCoverFightsAndEndsAsARagdollWithoutAComplaint) {
  mftest::GameWorld world;
  world.engine().LoadSceneNow(SceneEntry{"soldiers", BuildSoldierShowcase});
  Vector3 waypoint = world.scene().Find("Waypoint")->transform()->position();
  world.StepSeconds(3.5);
  auto* body = world.scene().FindObjectOfType<SoldierBody>();
  ASSERT_NE(body, nullptr);
  Vector3 at = body->transform()->position();
  // Height is left out, so only the distance along the ground counts.
  EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {waypoint.x, 0, waypoint.z}), 0.5f);
  world.StepSeconds(6.0);
  // Looked up again instead of keeping a pointer across six seconds of play.
  body = world.scene().FindObjectOfType<SoldierBody>();
  ASSERT_NE(body, nullptr);
  for (const auto& rb : body->ragdollBodies) EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(body->mainCollider);
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}
