#pragma once
// Helpers over physics bodies. Angles in degrees.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody;
}

namespace Template::PhysicsBodyExtensionMethods {

// Velocity := direction x current speed. The direction is not normalised, so its length scales
// the speed; a body at rest stays at rest.
void ChangeDirection(engine::Rigidbody& body, engine::Vector3 direction);
// Adds the transform's up x jumpForce to the velocity at once, whatever the mass.
void Jump(engine::Rigidbody& body, float jumpForce);

// The constraints become exactly these: whatever was frozen before is released.
void FreezePosition(engine::Rigidbody& body);
void FreezeRotation(engine::Rigidbody& body);
void FreezeAll(engine::Rigidbody& body);

// Turns the body at the next fixed step (MoveRotation), as Transform::Rotate turns a transform:
// Self turns about the body's own axes, World about the world's. The turn starts from the
// body's current rotation, so a second call before that step replaces the first.
void Rotate(engine::Rigidbody& body, float xAngle, float yAngle, float zAngle,
            engine::Space relativeTo = engine::Space::Self);
void Rotate(engine::Rigidbody& body, engine::Vector3 eulerAngles, engine::Space relativeTo = engine::Space::Self);
void Rotate(engine::Rigidbody& body, engine::Vector3 axis, float angle, engine::Space relativeTo = engine::Space::Self);

}  // namespace Template::PhysicsBodyExtensionMethods
