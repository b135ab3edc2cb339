#include "game/combat/items/Item.h"

#include "engine/core/Transform.h"

namespace game {

bool Item::Use(IHaelthPointable*, bool) { return false; }

void Item::OnSyncStart() {
  transform()->SetLocalPosition(engine::Vector3::zero());
  transform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 90.0f));
}

}  // namespace game
