#pragma once
// The rig of one skeleton: the constraints found on its object and below, applied in hierarchy
// order once per frame in the rig step, after animation, LateUpdate and the tweens. Put the aim
// constraints before the hand constraints, so the hands reach from the turned chest.
//
// Like the animator it sits on, a rig does nothing while that animator is disabled (a ragdoll
// owns the bones then).
//
// The animated pose: constraints turn bones each frame from the pose the animator wrote. A bone
// no clip animates would keep last frame's turn and the turns would pile up, so the rig
// remembers, per bone, the pose it found and the pose it left; if a bone still holds the pose
// the rig left, nobody animated it since, and the rig starts again from the pose it found.
//
// Build (the rebuild) collects the constraints and their bones again. Targets and hints are read afresh every frame, so moving them needs no rebuild; adding,
// removing or re-pointing constraints does.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RigConstraint;
class Transform;

class RigBuilder final : public Component {
 public:
  void Build();
  // Applies every constraint with a weight above 0 (the rig step calls it).
  void Evaluate();

  const std::vector<Ref<RigConstraint>>& constraints() const { return _constraints; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct BoneMemory {
    Ref<Transform> bone;
    Quaternion found;  // local rotation before the constraints
    Quaternion left;   // local rotation after them
    bool valid = false;
  };

  std::vector<Ref<RigConstraint>> _constraints;
  std::vector<BoneMemory> _bones;
  bool _built = false;
};

}  // namespace engine
