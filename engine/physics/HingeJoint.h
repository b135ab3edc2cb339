#pragma once
// A hinge: the bodies turn about `axis` through the anchor, within `limits` if `useLimits`.

#include "engine/physics/Joint.h"

namespace engine {

// Degrees from the pose the joint connected in, each within -180..180.
struct JointLimits {
  float min = 0.0f;
  float max = 0.0f;
};

class HingeJoint final : public Joint {
 public:
  bool useLimits() const { return _useLimits; }
  void SetUseLimits(bool value);
  JointLimits limits() const { return _limits; }
  void SetLimits(JointLimits limits);
  // Degrees the body has turned about the axis since the joint connected, relative to the
  // connected body (or the world): +a for a turn of Quaternion::AngleAxis(a, axis). The limits
  // count the same way. 0 while the joint is not connected.
  float angle() const;
  JointKind kind() const override { return JointKind::Hinge; }

 private:
  JointLimits _limits;
  bool _useLimits = false;
};

}  // namespace engine
