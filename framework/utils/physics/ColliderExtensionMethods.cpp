#include "framework/utils/physics/ColliderExtensionMethods.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace Template::ColliderExtensionMethods {
namespace {

// Start the ray this far above the lowest point, so ground just touching is still ahead of it.
constexpr float kRayLift = 0.01f;
// Slack on top of the slope gap: resting contacts sit a little apart.
constexpr float kContactSlack = 0.02f;
// How far below the lowest point the ground is looked for, in radii.
constexpr float kReachInRadii = 5.0f;

// `localBottom`: the lowest point of the shape along the local up axis, in local space.
bool IsGroundedFrom(const engine::Transform& transform, engine::Vector3 localBottom, float radius, float slopeLimit) {
  engine::Vector3 bottom = transform.TransformPoint(localBottom);
  float r = transform.TransformVector({radius, 0, 0}).magnitude();
  engine::Vector3 up = transform.up();

  // The default ray layers leave out "Ignore Raycast": a soldier's own ragdoll bones are not ground.
  engine::RaycastHit hit;
  const engine::LayerMask ground = engine::Physics::DefaultRaycastLayers;
  if (!engine::Physics::Raycast(bottom + up * kRayLift, -up, hit, kReachInRadii * r, ground)) return false;

  // Vector3::Angle gives 0 when either vector is too short to measure.
  float angle = engine::Vector3::Angle(hit.normal, up);
  if (!(angle < slopeLimit)) return false;
  return hit.distance < r / std::cos(angle * engine::Mathf::Deg2Rad) - r + kContactSlack;
}

}  // namespace

bool IsGrounded(const engine::CapsuleCollider& collider, float slopeLimit) {
  // Along its own axis the capsule reaches half its height below the centre (a short capsule
  // is a sphere); lying along x or z, it reaches one radius.
  float halfReach = collider.direction() == 1 ? std::max(collider.height(), 2.0f * collider.radius()) * 0.5f
                                              : collider.radius();
  engine::Vector3 localBottom = collider.center() - engine::Vector3::up() * halfReach;
  return IsGroundedFrom(*collider.transform(), localBottom, collider.radius(), slopeLimit);
}

bool IsGrounded(const engine::SphereCollider& collider, float slopeLimit) {
  engine::Vector3 localBottom = collider.center() - engine::Vector3::up() * collider.radius();
  return IsGroundedFrom(*collider.transform(), localBottom, collider.radius(), slopeLimit);
}

}  // namespace Template::ColliderExtensionMethods
