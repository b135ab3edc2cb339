#pragma once
// Turns a bone (a spine or chest bone) so that one of its local axes points at a target, at the
// constraint's weight. The turn is the smallest rotation that does it, so the bone keeps its
// roll; `limit` caps the turn at weight 1, which lets a lower bone take a share of a turn and
// leave the rest to the bone above it.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rig/RigConstraint.h"

namespace engine {

class AimConstraint final : public RigConstraint {
 public:
  Ref<Transform> constrainedObject;
  Ref<Transform> target;
  Vector3 aimAxis = Vector3::forward();  // in the bone's local space
  float limit = 180.0f;                  // degrees of turn at weight 1

  void CollectBones(std::vector<Transform*>& out) const override;
  std::string Problem() const override;
  void Solve() override;
};

}  // namespace engine
