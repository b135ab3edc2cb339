#pragma once
// A ball joint with limits, for ragdoll limbs: twist about `axis` between the low and high twist
// limits, swing about `swingAxis` up to swing1Limit and about the third axis up to swing2Limit
// (degrees, from the pose the joint connected in). The anchor itself does not move.

#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint final : public Joint {
 public:
  Vector3 swingAxis() const { return _swingAxis; }
  void SetSwingAxis(Vector3 axis);
  float lowTwistLimit() const { return _lowTwistLimit; }
  void SetLowTwistLimit(float degrees);
  float highTwistLimit() const { return _highTwistLimit; }
  void SetHighTwistLimit(float degrees);
  // Swing about the swing axis is held below 89 degrees, so the limits stay well defined.
  float swing1Limit() const { return _swing1Limit; }
  void SetSwing1Limit(float degrees);
  float swing2Limit() const { return _swing2Limit; }
  void SetSwing2Limit(float degrees);
  JointKind kind() const override { return JointKind::Character; }

 private:
  Vector3 _swingAxis{0, 1, 0};
  float _lowTwistLimit = -20.0f;
  float _highTwistLimit = 70.0f;
  float _swing1Limit = 40.0f;
  float _swing2Limit = 40.0f;
};

}  // namespace engine
