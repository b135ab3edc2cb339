#include "game/combat/WayPoint.h"

namespace game {

void WayPoint::BindOnBecameFree(engine::Object* owner, FreeHandler handler) {
  _freeOwner.Reset(owner);
  _onBecameFree = owner ? std::move(handler) : FreeHandler{};
}

bool WayPoint::HasOnBecameFree() { return _freeOwner && _onBecameFree; }

void WayPoint::RaiseOnBecameFree(WayPoint* point, Enemy* except) {
  if (!HasOnBecameFree()) return;
  // A copy: the handler may bind the slot anew while it runs.
  FreeHandler handler = _onBecameFree;
  handler(point, except);
}

void WayPoint::ResetProcessState() {
  _freeOwner.Reset();
  _onBecameFree = nullptr;
}

}  // namespace game
