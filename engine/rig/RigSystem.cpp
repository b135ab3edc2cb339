/*
 * Keeps the registered rigs and, in the rig step, evaluates those that are active and enabled when
 * their turn comes.
 */
#include "engine/rig/RigSystem.h"

#include "engine/rig/RigBuilder.h"

namespace engine {

void RigSystem::Register(RigBuilder* rig) { _rigs.Add(rig); }
void RigSystem::Unregister(RigBuilder* rig) { _rigs.Remove(rig); }
size_t RigSystem::rigCount() const { return _rigs.count(); }

void RigSystem::OnRigStep() {
  _rigs.ForEach([](RigBuilder& r) {
    if (r.isActiveAndEnabled()) r.Evaluate();
  });
}

}  // namespace engine
