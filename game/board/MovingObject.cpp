/*
 * Glides a piece and its ghost toward one shared target and shows the item and badge of the
 * current merge level. Table drives it: a drag feeds UpdateGhostTarget, a drop hands the piece to
 * a cell, and a merge calls UpgradeData on the surviving piece. The level in _data indexes items,
 * ghosts and badges alike.
 */
#include "game/board/MovingObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/board/Cell.h"
#include "game/combat/items/Item.h"

namespace game {

Item* MovingObject::Throwable() const {
  const int i = _data.value;
  return i >= 0 && i < ItemCount() ? throwables[static_cast<size_t>(i)].get() : nullptr;
}

engine::GameObject* MovingObject::Ghost() const {
  const int i = _data.value;
  return i >= 0 && i < static_cast<int>(ghost.size()) ? ghost[static_cast<size_t>(i)].get() : nullptr;
}

void MovingObject::OnSyncStart() {
  if (Item* item = Throwable()) item->gameObject()->SetActive(true);
  ShowBadge();
}

void MovingObject::ShowBadge() {
  for (size_t i = 0; i < badges.size(); ++i)
    if (engine::GameObject* b = badges[i].get()) b->SetActive(static_cast<int>(i) == _data.value);
}

void MovingObject::UpdateCell(Cell* cell) {
  Cell* old = _lastCell.get();
  // The old cell is cleared only while it still holds this piece, so a cell that has already taken
  // another one keeps it.
  if (old && old != cell && old->MovingObject() == this) old->ForgetItem();
  if (!cell) {
    // Table's merge depends on this: with haveTarget false, Update leaves the piece's position to
    // the tween.
    haveTarget = false;
    if (engine::GameObject* g = Ghost()) g->SetActive(false);
  }
  _lastCell.Reset(cell);
}

void MovingObject::UpdateTarget(engine::Vector3 newTarget) {
  haveTarget = true;
  target = newTarget;
  if (engine::GameObject* g = Ghost()) g->SetActive(false);
}

void MovingObject::UpdateGhostTarget(engine::Vector3 newTarget) {
  if (engine::GameObject* g = Ghost()) g->SetActive(true);
  haveTarget = false;
  target = newTarget;
}

void MovingObject::ReturnToCell() {
  if (Cell* cell = _lastCell.get()) cell->SetObject(this);
}

void MovingObject::UpgradeData(CardData) {
  if (_data.value + 1 >= ItemCount()) return;  // the last level has nothing above it
  if (engine::Camera* cam = engine::Camera::main()) {
    // A shake starts from the rotation it finds: finish an earlier one first, or two close
    // merges would leave the camera turned.
    engine::Tweens::Kill(cam->transform(), true);
    engine::Tweens::ShakeRotation(cam->transform(), 0.2f, 1.0f, 10, 90.0f, true);
  }
  if (engine::ParticleSystem* ps = system.get()) ps->Play(true);
  // Throwable() follows _data, so the old item is hidden before the level rises: from level 0,
  // item 0 goes off, then item 1 comes on.
  if (Item* item = Throwable()) item->gameObject()->SetActive(false);
  ++_data.value;
  if (Item* item = Throwable()) item->gameObject()->SetActive(true);
  ShowBadge();
}

// The cell is not told here, so Table calls UpdateCell(nullptr) first.
void MovingObject::DestroyMe() { engine::Destroy(gameObject()); }

void MovingObject::Update() {
  // At speed 10 a 0.02 s frame covers 0.2 of the remaining way; from 0.1 s on, the clamp lands on
  // the target instead of overshooting.
  const float f = engine::Mathf::Clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
  if (haveTarget) {
    engine::Vector3 p = transform()->position();
    transform()->SetPosition(p + (target - p) * f);
  }
  // The hidden ghost settles on the target too, so it starts from the cell the next time.
  if (engine::GameObject* g = Ghost()) {
    engine::Vector3 p = g->transform()->position();
    g->transform()->SetPosition(p + (target - p) * f);
  }
}

}  // namespace game
