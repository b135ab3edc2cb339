/*
 * Sorts an item that reaches the hand by its type: a UseNow item acts at once on the owner's
 * health and is parked at zero scale, while another item becomes the one held. Only the second
 * path touches `_inHandItem`, so a UseNow item leaves the held one where it is.
 */
#include "game/combat/Hand.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/combat/Soldier.h"
#include "game/combat/items/Item.h"
#include "game/combat/items/UseNow.h"
#include "game/ui/SoundManager.h"

namespace game {

Soldier* Hand::Owner() const { return gameObject()->GetComponentInParent<Soldier>(true); }

void Hand::SetItem(Item* item) {
  if (!item) return;
  if (engine::AudioSource* s = catchSound.get(); s && SoundManager::IsSound()) s->Play();
  if (auto* now = dynamic_cast<UseNow*>(item)) {
    Soldier* owner = Owner();
    now->Use(owner ? owner->Health() : nullptr, true);
    engine::Transform* parked = mainParent.get() ? mainParent.get() : transform();
    item->transform()->SetParent(parked, false);
    if (item->psPrefab) engine::Instantiate(item->psPrefab, parked);
    for (const auto& c : item->child)
      if (engine::Transform* t = c.get()) t->SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    // Hidden for as long as the soldier lives; worn armor shows through the model's pieces.
    item->transform()->SetLocalScale(engine::Vector3::zero());
    return;
  }
  // The old item goes first: DropItem acts on whatever `_inHandItem` names, so after the Reset it
  // would let go of the new one.
  DropItem();
  _inHandItem.Reset(item);
}

// An item that is not IDroppable is just forgotten; with an empty hand nothing happens.
void Hand::DropItem() {
  if (auto* droppable = dynamic_cast<IDroppable*>(_inHandItem.get())) droppable->Drop();
  _inHandItem.Reset();
}

}  // namespace game
