/*
 * Measures the angle between the bone's aim axis in world space and the direction to the target,
 * then lays a capped and weighted share of that turn over the bone's present rotation.
 */
#include "engine/rig/AimConstraint.h"

#include "engine/core/Transform.h"

namespace engine {

void AimConstraint::CollectBones(std::vector<Transform*>& out) const {
  if (Transform* t = constrainedObject.get()) out.push_back(t);
}

std::string AimConstraint::Problem() const {
  if (!constrainedObject) return "no constrained bone";
  if (!target) return "no target";
  if (aimAxis.sqrMagnitude() < 1e-12f) return "no aim axis";
  return {};
}

void AimConstraint::Solve() {
  Transform* bone = constrainedObject.get();
  Transform* goal = target.get();
  if (!bone || !goal) return;
  Quaternion rotation = bone->rotation();
  Vector3 current = (rotation * aimAxis).normalized();
  Vector3 wanted = (goal->position() - bone->position()).normalized();
  if (current.sqrMagnitude() == 0.0f || wanted.sqrMagnitude() == 0.0f) return;  // target inside the bone
  float angle = Vector3::Angle(current, wanted);
  if (angle < 1e-4f) return;
  Quaternion full = Quaternion::FromToRotation(current, wanted);
  // The cap applies before the weight: with a limit of 60, an angle of 90 and a weight of 0.5, the
  // share is 60 / 90 * 0.5 = 1/3, a turn of 30 degrees.
  float share = angle > limit ? limit / angle : 1.0f;
  Quaternion turn = Quaternion::SlerpUnclamped(Quaternion::identity(), full, share * weight());
  bone->SetRotation((turn * rotation).normalized());
}

}  // namespace engine
