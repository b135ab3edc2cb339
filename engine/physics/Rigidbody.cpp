/*
 * Settings live in the component's own fields and are handed to the physics world when they
 * change, while velocities and forces go straight to the Bullet body if there is one. Without one,
 * velocity setters fill stored fields and forces are dropped. Reads fetch the body through BodyOf;
 * pushes use BodyToPush, which calls Wake before it fetches the pointer. Pose setters write just
 * the transform, and the Move calls leave a target in a field.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Uses Find, not Get, so a body torn down after its world has gone does not make a new one.
BulletWorld* World() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? &w->impl() : nullptr;
}

btRigidBody* BodyOf(const Rigidbody& rb) {
  if (!rb.physicsHandle().valid()) return nullptr;
  BulletWorld* w = World();
  return w ? w->BodyOf(rb) : nullptr;
}

// The body about to be pushed: one frozen at rest comes back to the world first.
btRigidBody* BodyToPush(const Rigidbody& rb) {
  if (!rb.physicsHandle().valid()) return nullptr;
  BulletWorld* w = World();
  if (!w) return nullptr;
  w->Wake(rb);
  return w->BodyOf(rb);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody::~Rigidbody() {
  if (_handle.valid())
    if (BulletWorld* w = World()) w->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().impl().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (BulletWorld* w = World()) w->RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
  // Outside the world the changed field is enough: AddBody is later given this same object to
  // read.
  if (_handle.valid())
    if (BulletWorld* w = World()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated test so that NaN, for which every comparison is false, is refused too.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error("A Rigidbody's mass must be more than 0 kg; the body on '" + name() + "' keeps " + std::to_string(_mass));
    return;
  }
  _mass = mass;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Repeating the current kind must not re-enter the body, since a body made dynamic starts at
  // rest.
  if (kinematic == _isKinematic) return;
  _isKinematic = kinematic;
  if (_handle.valid())
    if (BulletWorld* w = World()) w->BodyKindChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  _drag = drag;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = drag;
  SettingsChanged();
}

void Rigidbody::SetSleepThresholds(float metresPerSecond, float degreesPerSecond) {
  // With 0 as the first argument, std::max also turns NaN into 0.
  _sleepLinear = std::max(0.0f, metresPerSecond);
  _sleepAngular = std::max(0.0f, degreesPerSecond);
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  _constraints = constraints;
  SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* b = BodyOf(*this);
  return b ? FromBt(b->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (_isKinematic) return;
  if (!Finite(velocity)) {
    Log::Error("A velocity must be finite; the body on '" + name() + "' keeps its own");
    return;
  }
  btRigidBody* b = BodyToPush(*this);
  if (!b) {
    _velocity = velocity;
    return;
  }
  // setLinearVelocity ignores the linear factor, so it is applied here: (3, 2, 1) with factor (1,
  // 0, 1) becomes (3, 0, 1).
  b->setLinearVelocity(ToBt(velocity) * b->getLinearFactor());
  // Bullet does not move a sleeping body, whatever its velocity; activating it also restarts its
  // sleep timer.
  b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = BodyOf(*this);
  // Bullet works in radians per second; the stored fallback is already in degrees.
  return b ? FromBt(b->getAngularVelocity()) * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
  if (_isKinematic) return;
  if (!Finite(degreesPerSecond)) {
    Log::Error("An angular velocity must be finite; the body on '" + name() + "' keeps its own");
    return;
  }
  btRigidBody* b = BodyToPush(*this);
  if (!b) {
    _angularVelocity = degreesPerSecond;
    return;
  }
  b->setAngularVelocity(ToBt(degreesPerSecond * Mathf::Deg2Rad) * b->getAngularFactor());
  b->activate(true);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(Vector3 position) { transform()->SetPosition(position); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(Quaternion rotation) { transform()->SetRotation(rotation); }

void Rigidbody::MovePosition(Vector3 position) { _movePosition = position; }
// Another call before the target is applied replaces it.
void Rigidbody::MoveRotation(Quaternion rotation) { _moveRotation = rotation.normalized(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (_isKinematic) return;
  // Checked before BodyToPush, so a refused force leaves a resting body undisturbed.
  if (!Finite(force)) {
    Log::Error("A force must be finite; the body on '" + name() + "' was not pushed");
    return;
  }
  btRigidBody* b = BodyToPush(*this);
  if (!b) return;
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      b->applyCentralForce(ToBt(force * _mass));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Bullet divides an impulse by the mass: at 2 kg, a change of 3 becomes impulse 6 and adds 3
      // m/s.
      b->applyCentralImpulse(ToBt(force * _mass));
      break;
  }
  b->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
  BulletWorld* w = _handle.valid() ? World() : nullptr;
  // Zero outside the world, which makes worldCenterOfMass equal the position.
  return w ? w->CenterOfMass(*this) : Vector3{};
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BodyOf(*this);
  return b && !_isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  btRigidBody* b = BodyOf(*this);
  if (!b || _isKinematic) return;
  // World() cannot be null here, because BodyOf found a body through it.
  World()->PutToRest(*this);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = BodyToPush(*this); b && !_isKinematic) b->activate(true);
}

}  // namespace engine
