#include "game/board/ItemThrower.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/board/Cell.h"
#include "game/board/MovingObject.h"
#include "game/combat/items/Item.h"

namespace game {

void ItemThrower::SetItem(Item* item) { _item.Reset(item); }

void ItemThrower::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  look = false;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit, engine::Mathf::Infinity,
                                _layerMask))
    return;
  engine::Transform* t = hit.transform();
  Cell* cell = t ? t->gameObject()->GetComponent<Cell>() : nullptr;
  MovingObject* piece = cell ? cell->MovingObject() : nullptr;
  if (!piece) return;
  _item.Reset(piece->Throwable());
  look = true;
  value = piece->Data().value;
  // The release over a defender, which throws, belongs to the soldiers' code.
}

}  // namespace game
