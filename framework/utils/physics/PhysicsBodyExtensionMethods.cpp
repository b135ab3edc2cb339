/*
 * Changes a rigid body's velocity, constraints or rotation. The Rotate overloads reduce their
 * angles to one quaternion and pass it to Turn, which picks the multiplication order for the
 * chosen space.
 */
#include "framework/utils/physics/PhysicsBodyExtensionMethods.h"

#include "engine/physics/Rigidbody.h"

namespace Template::PhysicsBodyExtensionMethods {
namespace {

// A turn q in the body's own frame (Self) is applied after its rotation; one in the world's
// frame before it.
void Turn(engine::Rigidbody& body, engine::Quaternion q, engine::Space relativeTo) {
  engine::Quaternion current = body.rotation();
  body.MoveRotation(relativeTo == engine::Space::Self ? current * q : q * current);
}

}  // namespace

void ChangeDirection(engine::Rigidbody& body, engine::Vector3 direction) {
  // The old speed is read before the velocity is overwritten: direction (0, 0, 2) at speed 5 gives
  // (0, 0, 10).
  body.SetVelocity(direction * body.velocity().magnitude());
}

void Jump(engine::Rigidbody& body, float jumpForce) {
  // The change adds to the present velocity: falling at 3 along that axis, a jumpForce of 5 leaves
  // 2 upwards.
  body.AddForce(body.transform()->up() * jumpForce, engine::ForceMode::VelocityChange);
}

void FreezePosition(engine::Rigidbody& body) { body.SetConstraints(engine::RigidbodyConstraints::FreezePosition); }
void FreezeRotation(engine::Rigidbody& body) { body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation); }
void FreezeAll(engine::Rigidbody& body) { body.SetConstraints(engine::RigidbodyConstraints::FreezeAll); }

void Rotate(engine::Rigidbody& body, float xAngle, float yAngle, float zAngle, engine::Space relativeTo) {
  Rotate(body, engine::Vector3{xAngle, yAngle, zAngle}, relativeTo);
}

void Rotate(engine::Rigidbody& body, engine::Vector3 eulerAngles, engine::Space relativeTo) {
  Turn(body, engine::Quaternion::Euler(eulerAngles), relativeTo);
}

void Rotate(engine::Rigidbody& body, engine::Vector3 axis, float angle, engine::Space relativeTo) {
  // AngleAxis takes the angle first, the reverse of this parameter order.
  Turn(body, engine::Quaternion::AngleAxis(angle, axis), relativeTo);
}

}  // namespace Template::PhysicsBodyExtensionMethods
