#pragma once
// A constraint of a rig: it changes the pose of a few bones after animation, blended by a
// weight from 0 (the animated pose stays) to 1 (the constraint's pose). The game tweens the
// weight; RigBuilder applies the constraints of its hierarchy each frame (OnRigStep).

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform;

class RigConstraint : public Component {
 public:
  float weight() const { return _weight; }
  void SetWeight(float w);

  // Every bone the constraint may rotate (for the rig's bookkeeping of the animated pose).
  virtual void CollectBones(std::vector<Transform*>& out) const = 0;
  // Empty when the constraint can be applied; else what is missing, for the rig's warning.
  virtual std::string Problem() const = 0;
  // Applies the constraint at its weight (called only with a weight above 0).
  virtual void Solve() = 0;

 private:
  float _weight = 1.0f;
};

}  // namespace engine
