#pragma once
// Whether a capsule or sphere collider stands on ground no steeper than `slopeLimit` degrees.
//
// A ray (every layer) goes down the transform's down direction from just above the collider's
// lowest point, at most five radii; the ground must be hit there, at a slope below the limit,
// and within the gap a resting sphere of that radius leaves on such a slope (R / cos(a) - R)
// plus 2 cm. The radius R is the collider's radius under the transform's x scale. The collider
// itself is never hit (the ray starts inside it), but the object's other colliders may be.

namespace engine {
class CapsuleCollider;
class SphereCollider;
}  // namespace engine

namespace Template::ColliderExtensionMethods {

bool IsGrounded(const engine::CapsuleCollider& collider, float slopeLimit);
bool IsGrounded(const engine::SphereCollider& collider, float slopeLimit);

}  // namespace Template::ColliderExtensionMethods
