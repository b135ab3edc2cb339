/*
 * Checks the rigid body helpers by their effect on a real physics world, not only by the values
 * they set. Most tests share one floating sphere with gravity off, so a velocity read back comes
 * from the helper alone; stepping the world then shows whether the simulation obeys it. The
 * rotation test uses a kinematic body instead and compares it with a plain transform given the
 * same turn. Helpers that set velocity or constraints are read at once, while a rotation must be
 * read after a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/FrameworkWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/utils/physics/PhysicsBodyExtensionMethods.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace Template;
using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Space;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation, whichever sign the quaternion carries.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
  // q and -q are the same rotation and their dot product is -1, hence the absolute value. For unit
  // quaternions the dot is the cosine of half the angle between them, so a tolerance of 1e-5 lets
  // about half a degree through.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f);
}

// A floating body: no gravity, so only the helpers change its motion.
struct FloatingBody {
  // Members are initialised in declaration order and each needs the one before it: the sphere is
  // made in the world, and the body is added to the sphere.
  mftest::FrameworkWorld world;
  engine::GameObject* go = mftest::MakeSphere(world, {0, 5, 0});
  engine::Rigidbody& body = *mftest::AddBody(go, 10.0f);
  FloatingBody() { body.SetUseGravity(false); }
};

}  // namespace

TEST(PhysicsBodyExtensionMethods, ChangeDirectionKeepsTheSpeedScaledByTheDirectionsLength) {
  FloatingBody f;
  // Speed is sqrt(9 + 16) = 5, so a unit direction gives 5 along z and the direction of length 2
  // below gives 5 * 2 = 10.
  f.body.SetVelocity({3, 4, 0});
  PhysicsBodyExtensionMethods::ChangeDirection(f.body, {0, 0, 1});
  ExpectNear(f.body.velocity(), {0, 0, 5});
  // Not normalised: a longer direction is a faster body.
  PhysicsBodyExtensionMethods::ChangeDirection(f.body, {0, 0, -2});
  ExpectNear(f.body.velocity(), {0, 0, -10});

  // The new velocity is what the body flies with.
  f.world.Step();
  EXPECT_LT(f.go->transform()->position().z, 0.0f);

  // With no speed to redirect, the result stays zero whatever the direction.
  f.body.SetVelocity(Vector3::zero());
  PhysicsBodyExtensionMethods::ChangeDirection(f.body, {1, 0, 0});
  ExpectNear(f.body.velocity(), Vector3::zero());
}

TEST(PhysicsBodyExtensionMethods, JumpAddsAVelocityAlongTheBodysUpWhateverItsMass) {
  FloatingBody f;
  // The sideways 1 must survive, which shows that the jump adds to the velocity. The body weighs
  // 10, so a jump divided by mass would give 0.4 upwards instead of 4.
  f.body.SetVelocity({1, 0, 0});
  PhysicsBodyExtensionMethods::Jump(f.body, 4.0f);
  ExpectNear(f.body.velocity(), {1, 4, 0});

  // Tipped onto its side, the body jumps along its own up: world -x after a turn of 90 about z.
  f.go->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  // Cleared so that the first jump does not mix in: up (0, 1, 0) turned by 90 about z is (-1, 0,
  // 0), times 2.
  f.body.SetVelocity(Vector3::zero());
  PhysicsBodyExtensionMethods::Jump(f.body, 2.0f);
  ExpectNear(f.body.velocity(), {-2, 0, 0});
}

TEST(PhysicsBodyExtensionMethods, FreezesReplaceWhateverWasFrozen) {
  FloatingBody f;
  using Freeze = void (*)(engine::Rigidbody&);
  struct Case {
    const char* name;
    RigidbodyConstraints before;
    Freeze freeze;
    RigidbodyConstraints after;
  };
  const std::vector<Case> cases = {
      {"position from none", RigidbodyConstraints::None, PhysicsBodyExtensionMethods::FreezePosition,
       RigidbodyConstraints::FreezePosition},
      {"rotation after position", RigidbodyConstraints::FreezePosition, PhysicsBodyExtensionMethods::FreezeRotation,
       RigidbodyConstraints::FreezeRotation},
      {"position after all", RigidbodyConstraints::FreezeAll, PhysicsBodyExtensionMethods::FreezePosition,
       RigidbodyConstraints::FreezePosition},
      {"all after one axis", RigidbodyConstraints::FreezeRotationY, PhysicsBodyExtensionMethods::FreezeAll,
       RigidbodyConstraints::FreezeAll},
  };
  // One body serves all the cases because each sets its own starting constraints. Comparing for
  // equality means that a flag left over from before fails the case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.body.SetConstraints(c.before);
    c.freeze(f.body);
    EXPECT_EQ(f.body.constraints(), c.after);
  }

  // The world honours them: a body frozen in rotation only still falls.
  f.body.SetUseGravity(true);
  // The last case left the body on FreezeAll, so this call must also release the position; if it
  // merely added a flag, the body would stay at height 5.
  PhysicsBodyExtensionMethods::FreezeRotation(f.body);
  f.body.SetAngularVelocity({0, 90, 0});
  f.world.Step(10);
  EXPECT_LT(f.go->transform()->position().y, 5.0f);
  ExpectSameRotation(f.go->transform()->rotation(), Quaternion::identity());
}

TEST(PhysicsBodyExtensionMethods, RotateTurnsTheBodyAtTheNextStepAsATransformWouldTurn) {
  // A kinematic body, already turned, so its own axes and the world's differ.
  mftest::FrameworkWorld world;
  engine::GameObject* go = mftest::MakeSphere(world, {0, 0, 0});
  engine::Rigidbody& body = *mftest::AddBody(go, 1.0f, true);
  // The twin has no body, so its turn takes effect at once and serves as the expected result.
  engine::Transform& twin = *world.Create("twin")->transform();
  const Quaternion start = Quaternion::Euler(30, 90, 0);

  struct Case {
    const char* name;
    Space space;
    bool axisForm;
  };
  const Vector3 euler{0, 0, 45};
  const Vector3 axis{1, 0, 0};
  const float angle = 60.0f;
  const std::vector<Case> cases = {
      {"euler angles about its own axes", Space::Self, false},
      {"euler angles about the world's axes", Space::World, false},
      {"an axis of its own", Space::Self, true},
      {"a world axis", Space::World, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both go back to the same start, otherwise the turns of earlier cases would add up.
    go->transform()->SetRotation(start);
    twin.SetRotation(start);
    if (c.axisForm) {
      PhysicsBodyExtensionMethods::Rotate(body, axis, angle, c.space);
      twin.Rotate(axis, angle, c.space);
    } else {
      PhysicsBodyExtensionMethods::Rotate(body, euler, c.space);
      twin.Rotate(euler, c.space);
    }
    // Moved by the physics step, not at once.
    ExpectSameRotation(go->transform()->rotation(), start);
    world.Step();
    ExpectSameRotation(go->transform()->rotation(), twin.rotation());
  }

  // The three-angle form is the vector form.
  go->transform()->SetRotation(start);
  twin.SetRotation(start);
  // The angles differ from each other so that a swapped order would show.
  PhysicsBodyExtensionMethods::Rotate(body, 10.0f, 20.0f, 30.0f, Space::World);
  twin.Rotate(Vector3{10, 20, 30}, Space::World);
  world.Step();
  ExpectSameRotation(go->transform()->rotation(), twin.rotation());
}
