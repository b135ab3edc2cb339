#include "engine/rig/RigSystem.h"

#include <algorithm>

#include "engine/rig/RigBuilder.h"

namespace engine {

void RigSystem::Register(RigBuilder* rig) {
  for (const auto& r : _rigs)
    if (r.get() == rig) return;
  _rigs.emplace_back(rig);
}

void RigSystem::Unregister(RigBuilder* rig) {
  for (auto& r : _rigs)
    if (r.get() == rig) r.Reset();
  if (!_stepping) std::erase_if(_rigs, [](const Ref<RigBuilder>& r) { return !r; });
}

size_t RigSystem::rigCount() const {
  return static_cast<size_t>(std::count_if(_rigs.begin(), _rigs.end(), [](const auto& r) { return bool(r); }));
}

void RigSystem::OnRigStep() {
  _stepping = true;
  const size_t n = _rigs.size();
  for (size_t i = 0; i < n; ++i)
    if (RigBuilder* r = _rigs[i].get(); r && r->isActiveAndEnabled()) r->Evaluate();
  _stepping = false;
  std::erase_if(_rigs, [](const Ref<RigBuilder>& r) { return !r; });
}

}  // namespace engine
