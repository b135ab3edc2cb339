/*
 * Reports limit changes as ones that keep the joint's frame, and reads the current angle straight
 * from the Bullet constraint.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void HingeJoint::SetUseLimits(bool value) {
  _useLimits = value;
  Changed(false);
}

void HingeJoint::SetLimits(JointLimits limits) {
  _limits = limits;
  Changed(false);
}

float HingeJoint::angle() const {
  PhysicsWorld* w = physicsHandle().valid() ? PhysicsWorld::Find() : nullptr;
  auto* hinge = w ? dynamic_cast<btHingeConstraint*>(w->impl().ConstraintOf(*this)) : nullptr;
  // Bullet measures in radians, so a quarter turn of pi/2 comes back as 90.
  return hinge ? hinge->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace engine
