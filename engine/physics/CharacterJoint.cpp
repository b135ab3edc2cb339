/*
 * Stores each setting and reports it through Changed: true for the swing axis, which is part of
 * the joint's frame, false for the limits, which leave that frame as it is.
 */
#include "engine/physics/CharacterJoint.h"

namespace engine {

void CharacterJoint::SetSwingAxis(Vector3 axis) {
  _swingAxis = axis;
  Changed(true);
}

void CharacterJoint::SetLowTwistLimit(float degrees) {
  _lowTwistLimit = degrees;
  Changed(false);
}

void CharacterJoint::SetHighTwistLimit(float degrees) {
  _highTwistLimit = degrees;
  Changed(false);
}

void CharacterJoint::SetSwing1Limit(float degrees) {
  _swing1Limit = degrees;
  Changed(false);
}

void CharacterJoint::SetSwing2Limit(float degrees) {
  _swing2Limit = degrees;
  Changed(false);
}

}  // namespace engine
