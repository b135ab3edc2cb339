/*
 * Registers a collider with the physics world while it is enabled and works out its world shape
 * from the transform on demand. Enabling goes through Get, which makes the world if needed;
 * removal and shape changes go through Find, so tearing down does not create one.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (_handle.valid())
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().impl().AddCollider(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().RemoveCollider(*this);
}

void Collider::SetCenter(Vector3 center) {
  _center = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (_handle.valid())
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The walk starts at the object itself, so its own body wins over a parent's; a disabled body is
  // passed over and the search goes on upwards.
  for (Transform* t = transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

WorldShape Collider::worldShape() const {
  const Transform* t = transform();
  Vector3 s = t->lossyScale();
  return MakeWorldShape(t->TransformPoint(_center), t->rotation(), {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace engine
