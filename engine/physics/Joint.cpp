/*
 * Keeps a joint's settings and tells the Bullet world, which owns the constraint, when they
 * change. Setters must store the value before calling Changed, because the world is handed only
 * the joint and a flag and not the new value.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
BulletWorld* World() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? &w->impl() : nullptr;
}
}  // namespace

Joint::~Joint() {
  if (_handle.valid())
    if (BulletWorld* w = World()) w->RemoveJoint(*this);
}

void Joint::OnEnable() { PhysicsWorld::Get().impl().AddJoint(*this); }

void Joint::OnDisable() {
  if (BulletWorld* w = World()) w->RemoveJoint(*this);
}

void Joint::Changed(bool frameChanged) {
  // Without a handle there is no entry to update; the stored value waits until OnEnable adds the
  // joint.
  if (_handle.valid())
    if (BulletWorld* w = World()) w->JointChanged(*this, frameChanged);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  _connectedBody.Reset(body);
  Changed(true);
}

void Joint::SetAnchor(Vector3 anchor) {
  _anchor = anchor;
  Changed(true);
}

void Joint::SetAxis(Vector3 axis) {
  _axis = axis;
  Changed(true);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
  _autoConfigureConnectedAnchor = value;
  Changed(true);
}

void Joint::SetConnectedAnchor(Vector3 anchor) {
  _connectedAnchor = anchor;
  Changed(true);
}

void Joint::SetEnableCollision(bool value) {
  _enableCollision = value;
  Changed(false);
}

bool Joint::IsConnected() const {
  BulletWorld* w = _handle.valid() ? World() : nullptr;
  // A valid handle alone is not enough: a joint can be registered and still have no constraint.
  return w && w->ConstraintOf(*this);
}

}  // namespace engine
