/*
 * Picks an item on a press over a cell's piece and throws it to the defender under the release.
 * Update handles both: a press clears look and sets it again only if the ray finds a cell with a
 * piece, and a release goes on only while look is set. SetItem may change the item in between
 * without touching look.
 */
#include "game/board/ItemThrower.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/Cell.h"
#include "game/board/MovingObject.h"
#include "game/board/Table.h"
#include "game/board/Tutorial.h"
#include "game/combat/Defender.h"
#include "game/combat/items/Item.h"
#include "game/combat/items/UseNow.h"
#include "game/combat/items/Armor.h"
#include "game/ui/SoundManager.h"

namespace game {

void ItemThrower::Declare(Template::Declarer<ItemThrower>& d) { d.Get<&ItemThrower::_table>(); }

void ItemThrower::SetItem(Item* item) { _item.Reset(item); }

bool ItemThrower::BoardTakesInput() const {
  if (Template::UIConteroller::CurrentState() != Template::EUIState::Game) return false;
  const game::Table* board = _table.get();
  // With no table set, the UI state alone decides.
  return !board || !board->inAnimation;
}

namespace {

bool PointerHit(engine::LayerMask mask, engine::RaycastHit& hit) {
  engine::Camera* cam = engine::Camera::main();
  return cam && engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                         engine::Mathf::Infinity, mask);
}

}  // namespace

Defender* ItemThrower::DefenderUnderPointer() const {
  engine::RaycastHit hit;
  if (!PointerHit(_layerMask, hit)) return nullptr;
  engine::Transform* t = hit.transform();
  // The component is sought on the object the hit reports, not on its parents, so a collider on a
  // separate child may not count as the defender.
  return t ? t->gameObject()->GetComponent<Defender>() : nullptr;
}

void ItemThrower::Update() {
  const bool takes = BoardTakesInput();
  if (engine::Input::GetMouseButtonDown(0)) {
    // Cleared on every press, even one the board does not take, so a miss cannot leave an earlier
    // pick armed.
    look = false;
    engine::RaycastHit hit;
    if (takes && PointerHit(_layerMask, hit)) {
      engine::Transform* t = hit.transform();
      Cell* cell = t ? t->gameObject()->GetComponent<Cell>() : nullptr;
      if (MovingObject* piece = cell ? cell->MovingObject() : nullptr) {
        _item.Reset(piece->Throwable());
        look = true;
        value = piece->Data().value;
      }
    }
  }
  if (!engine::Input::GetMouseButtonUp(0) || !look || !takes) return;
  Defender* defender = DefenderUnderPointer();
  // A release during the tutorial's merge step throws nothing, nor does one over a dead defender
  // or with the item gone.
  if (!defender || Tutorial::Merge || !_item || !defender->IsAlive()) return;
  Throw(*defender);
}

void ItemThrower::Throw(Defender& defender) {
  // Relies on Update having checked that the item is set and the defender alive.
  Item* item = _item.get();
  // An IDroppable item makes the defender drop before the new one is sent; a MedKit is thrown
  // without turning the defender.
  if (dynamic_cast<IDroppable*>(item)) defender.Drop();
  if (!dynamic_cast<MedKit*>(item)) defender.LookAtTarget(item, value);
  if (item->ItemType == ItemType::Weapon) {
    Tutorial::RaiseHideTutorial();
    Tutorial::ThrowGun = false;
    Tutorial::SecondTutor = false;
  }
  item->SetTarget(defender.Hand());
  if (engine::AudioSource* s = source.get(); s && SoundManager::IsSound()) s->Play();
  // The item must leave the piece before OnThrow is raised, because the board then removes the
  // piece and a child would go with it.
  item->transform()->SetParent(nullptr, true);
  const int kind = static_cast<int>(item->ItemType);
  // A kind outside 0 to 3 is still thrown but not counted, as _throws has four slots.
  if (kind >= 0 && kind < 4) ++_throws[kind];
  OnThrow.Invoke();
}

}  // namespace game
