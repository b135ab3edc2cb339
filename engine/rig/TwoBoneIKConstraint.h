#pragma once
// Puts the tip of a two-bone chain (upper arm, forearm, hand) on a target, analytically: the
// law of cosines gives the elbow angle, and the hint picks the plane the elbow bends in (the
// plane through the shoulder, the target and the hint). Without a usable hint the elbow keeps
// bending the way it already does, so the arm never flips. A target out of reach stretches the
// arm straight towards it; one too near folds the arm as far as the bone lengths allow.
//
// At weight w the chain solves for the point w of the way from the animated hand to the target,
// and the hand turns w of the way to the target's rotation (times targetRotationWeight).
// Only rotations change: bone lengths stay as animated.

#include "engine/core/Object.h"
#include "engine/rig/RigConstraint.h"

namespace engine {

class TwoBoneIKConstraint final : public RigConstraint {
 public:
  Ref<Transform> root;  // upper arm
  Ref<Transform> mid;   // forearm
  Ref<Transform> tip;   // hand
  Ref<Transform> target;
  Ref<Transform> hint;  // optional
  float targetRotationWeight = 1.0f;
  float hintWeight = 1.0f;

  void CollectBones(std::vector<Transform*>& out) const override;
  std::string Problem() const override;
  void Solve() override;
};

}  // namespace engine
