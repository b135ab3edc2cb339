#pragma once
// The rig step (frame step 6, after LateUpdate and the tweens): evaluates every enabled rig on
// an active object, in the order they were enabled.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class RigBuilder;

class RigSystem final : public Subsystem {
 public:
  void Register(RigBuilder* rig);
  void Unregister(RigBuilder* rig);
  size_t rigCount() const;

  void OnRigStep() override;

 private:
  std::vector<Ref<RigBuilder>> _rigs;
  bool _stepping = false;
};

}  // namespace engine
