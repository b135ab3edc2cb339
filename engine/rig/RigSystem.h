#pragma once
// The rig step (frame step 6, after LateUpdate and the tweens): evaluates every enabled rig on
// an active object, in the order they were enabled.

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"

namespace engine {

class RigBuilder;

class RigSystem final : public Subsystem {
 public:
  void Register(RigBuilder* rig);
  void Unregister(RigBuilder* rig);
  size_t rigCount() const;

  void OnRigStep() override;

 private:
  LiveList<RigBuilder> _rigs;
};

}  // namespace engine
