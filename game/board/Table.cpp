#include "game/board/Table.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/Cell.h"
#include "game/board/ItemSpawner.h"
#include "game/board/ItemThrower.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Tutorial.h"
#include "game/combat/items/Item.h"
#include "game/ui/SoundManager.h"

namespace game {

using Template::EUIState;
using Template::UIConteroller;

void Table::Declare(Template::Declarer<Table>& d) {
  d.In<&Table::System>();
  d.Get<&Table::_thrower>();
  d.Get<&Table::_spawner>();
  d.GetChild<&Table::spawnButton>();
}

float Table::CellStep(float size, int countX, int countY) {
  return size / (static_cast<float>(countX) * static_cast<float>(countY) * 0.5f);
}

engine::Vector3 Table::CellLocalPosition(int k, int countX, int countY, float a) {
  const int n = countX * countY;
  const float x = a * static_cast<float>(k % countX) - a * static_cast<float>(countX - 1) * 0.5f;
  const float z = a * static_cast<float>((n - 1 - k) / countX) - a * static_cast<float>(countY - 1) * 0.5f;
  return {x, 0.0f, z};
}

Cell* Table::CellAt(int i, int j) const {
  if (i < 0 || j < 0 || i >= _gridX || j >= _gridY) return nullptr;
  return _cells[static_cast<size_t>(i * _gridY + j)].get();
}

bool Table::IsFull() const {
  if (_cells.empty()) return false;
  for (const engine::Ref<Cell>& c : _cells) {
    const Cell* cell = c.get();
    if (cell && !cell->MovingObject()) return false;
  }
  return true;
}

namespace {
void PlayIfSound(const engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.get(); s && SoundManager::IsSound()) s->Play();
}
}  // namespace

void Table::OnSyncStart() {
  BuildGrid();
  if (ItemThrower* thrower = _thrower.get()) {
    _onThrow = thrower->OnThrow.Subscribe(this, &Table::DestroyCurrent);
  }
  if (Template::WaitSystem* wait = System.get()) {
    // A routine of the system's WaitSystem: it lives as long as that component, so it holds the
    // table weakly and ends if the table goes first.
    wait->StartRoutine(SpawnItems(engine::Ref<Table>(this)));
  } else {
    engine::Log::Error("Table: no WaitSystem on the system object; bought pieces will not be placed");
  }
}

void Table::BuildGrid() {
  if (!isRectangle) cellsCountY = cellsCountX;
  const int x = cellsCountX;
  const int y = cellsCountY;
  _gridX = x;
  _gridY = y;
  _cells.assign(static_cast<size_t>(x > 0 && y > 0 ? x * y : 0), {});
  if (!cellPrefab || x <= 0 || y <= 0) return;
  const float a = CellStep(size, x, y);
  for (int i = 0; i < x; ++i) {
    for (int j = 0; j < y; ++j) {
      const int k = i * y + j;
      engine::GameObject* go = engine::Instantiate(cellPrefab, transform());
      if (!go) continue;
      go->transform()->SetLocalScale(engine::Vector3::one() * (a - spacing));
      go->transform()->SetLocalPosition(CellLocalPosition(k, x, y, a));
      _cells[static_cast<size_t>(k)].Reset(go->GetComponent<Cell>());
    }
  }
}

void Table::RegenerateCubers() {
  ClearCubes();
  OnSyncStart();
}

void Table::ClearCubes() {
  for (const engine::Ref<Cell>& c : _cells)
    if (Cell* cell = c.get()) engine::DestroyImmediate(cell->gameObject());
  _cells.clear();
}

void Table::DestroyCurrent() {
  if (MovingObject* piece = currentmMovingObject.get()) {
    piece->UpdateCell(nullptr);
    piece->DestroyMe();
  }
  currentmMovingObject.Reset();
}

bool Table::RaycastPointer(engine::Vector3& point, engine::Transform*& hitTransform) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit, engine::Mathf::Infinity,
                                layerMask))
    return false;
  point = hit.point;
  hitTransform = hit.transform();
  return true;
}

void Table::Update() {
  if (UIConteroller::CurrentState() != EUIState::Game) return;
  Cell* highlighted = currentCell.get();
  for (const engine::Ref<Cell>& c : _cells)
    if (Cell* cell = c.get()) cell->CustomUpdate(cell == highlighted);
  if (inAnimation) return;

  if (engine::Input::GetMouseButtonUp(0)) {
    if (Tutorial::SecondTutor && currentmMovingObject && currentCell) {
      // The throw step of the tutorial: the piece goes home and the cell stays lit.
      SendBack(currentmMovingObject.get());
      return;
    }
    HandleRelease();
  }

  if (engine::Input::GetMouseButtonDown(0)) {
    engine::Vector3 point;
    engine::Transform* hit = nullptr;
    if (RaycastPointer(point, hit)) {
      Cell* cell = hit ? hit->gameObject()->GetComponent<Cell>() : nullptr;
      currentCell.Reset(cell);
      currentmMovingObject.Reset(cell ? cell->MovingObject() : nullptr);
      if (currentmMovingObject) PlayIfSound(pickSource);
    }
    // A press that hits nothing keeps the selection.
  }

  if (engine::Input::GetMouseButton(0)) {
    engine::Vector3 point;
    engine::Transform* hit = nullptr;
    if (!RaycastPointer(point, hit)) return;
    if (MovingObject* piece = currentmMovingObject.get()) piece->UpdateGhostTarget(point);
    currentCell.Reset(hit ? hit->gameObject()->GetComponent<Cell>() : nullptr);
  }
}

void Table::SendBack(MovingObject* piece) {
  if (ItemThrower* thrower = _thrower.get()) thrower->SetItem(piece->Throwable());
  piece->ReturnToCell();
  PlayIfSound(dropSource);
}

void Table::HandleRelease() {
  MovingObject* piece = currentmMovingObject.get();
  Cell* cell = currentCell.get();
  if (piece) {
    if (!cell) {
      SendBack(piece);
    } else if (cell->MovingObject() == nullptr || cell->MovingObject() == piece) {
      if (ItemThrower* thrower = _thrower.get()) thrower->SetItem(piece->Throwable());
      if (Tutorial::ThirdTutor) {
        piece->ReturnToCell();
      } else {
        cell->SetObject(piece);
      }
      PlayIfSound(dropSource);
    } else {
      MovingObject* upgradable = cell->MovingObject();
      Item* a = upgradable->Throwable();
      Item* b = piece->Throwable();
      const int level = piece->Data().value;
      const bool merges = a && b && a->ItemType == b->ItemType && upgradable->Data().value == level &&
                          level < piece->ItemCount() - 1;
      if (merges) {
        AnimateMovingObjects(upgradable, piece);
      } else {
        SendBack(piece);
      }
    }
  }
  currentCell.Reset();
}

void Table::AnimateMovingObjects(MovingObject* upgradable, MovingObject* destroyable) {
  t.Kill();
  if (engine::GameObject* g = upgradable->Ghost()) g->SetActive(false);
  if (engine::GameObject* g = destroyable->Ghost()) g->SetActive(false);
  Tutorial::Merge = false;
  inAnimation = true;

  destroyable->UpdateCell(nullptr);
  engine::Ref<Cell> home(upgradable->lastCell());
  upgradable->UpdateCell(nullptr);

  const engine::Vector3 pu = upgradable->transform()->position();
  const engine::Vector3 pd = destroyable->transform()->position();
  engine::Vector3 m = pu + (pd - pu) * 0.1f;
  // Lifted and timed by the meeting point's distance from the world origin, not between the
  // pieces: a board far from the origin merges more slowly.
  m = m + engine::Vector3::up() * (0.01f * m.magnitude());
  const float d = 0.02f * m.magnitude();

  engine::Ref<MovingObject> gone(destroyable);
  engine::Tweens::Move(destroyable->transform(), m, d).SetEase(engine::Ease::OutSine).OnComplete([gone] {
    if (MovingObject* p = gone.get()) p->DestroyMe();
  });

  engine::Ref<MovingObject> up(upgradable);
  engine::Ref<Table> self(this);
  engine::Tweens::Move(upgradable->transform(), m, d).SetEase(engine::Ease::InBack).OnComplete([up, home, self] {
    MovingObject* p = up.get();
    if (!p) return;
    if (Cell* cell = home.get()) cell->SetObject(p);
    p->UpgradeData(p->Data());
    engine::Tweens::PunchScale(p->transform(), engine::Vector3::one() * 0.2f, 0.1f, 10, 1.0f);
    Table* table = self.get();
    if (!table) return;
    if (ItemThrower* thrower = table->_thrower.get()) thrower->SetItem(p->Throwable());
    if (engine::AudioSource* s = table->source.get(); s && SoundManager::IsSound()) s->Play();
    // Any merge ends the tutorial for good.
    Tutorial::IsTutorialScene = false;
    engine::Preferences::SetInt(Tutorial::PrefsKey, 1);
    Tutorial::RaiseHideTutorial();
    Tutorial::ThirdTutor = false;
  });

  // On game time, as the pieces move, and made after their moves: the lock ends in the frame they
  // complete, at any time scale. Real time would end it early below a scale of 1, and a piece
  // dropped meanwhile into the emptied home cell would be overwritten by the merged one.
  t = engine::Tweens::DelayedCall(d, [self] {
    if (Table* table = self.get()) table->inAnimation = false;
  }, this);
}

bool Table::RandomCellFree() const {
  Cell* c = _randomCell.get();
  return c && c->MovingObject() == nullptr;
}

void Table::PickRandomCell() {
  if (_gridX <= 0 || _gridY <= 0) return;
  const int r0 = engine::Random::Range(0, _gridX);
  const int r1 = engine::Random::Range(0, _gridY);
  _randomCell.Reset(CellAt(r0, r1));
}

void Table::PlacePurchase() {
  ItemSpawner* spawner = _spawner.get();
  MovingObject* piece = spawner ? spawner->CreateObject(_randomCell.get()) : nullptr;
  _randomCell.Reset();
  if (!piece) return;
  if (ItemThrower* thrower = _thrower.get()) thrower->SetItem(piece->Throwable());
  PlayIfSound(popSource);
}

engine::Routine Table::SpawnItems(engine::Ref<Table> self) {
  co_await engine::WaitUntil{[] { return UIConteroller::CurrentState() == EUIState::Game; }};
  if (!self) co_return;
  busy = true;
  self->_randomCell.Reset();
  // The conditions capture only a pointer into this routine's frame: a condition that owns a
  // handle trips over how the compiler keeps the operands of co_await.
  const engine::Ref<Table>* table = &self;
  auto notAnimating = [table] { return !*table || !(*table)->inAnimation; };
  for (;;) {
    while (self && !self->RandomCellFree()) {
      if (!self->inAnimation) self->PickRandomCell();
      co_await engine::WaitUntil{notAnimating};
    }
    if (!self) co_return;
    busy = false;
    co_await engine::WaitUntil{[] { return SpawnButton::IsClicked(); }};
    // Busy from the purchase until its piece exists: a tap while the routine still looks for a
    // cell, or waits for a merge, is refused and not charged.
    busy = true;
    // A piece may have been moved into the chosen cell meanwhile, and a merge may be running:
    // the piece is created once the merge is over, in a cell that is still free, so no
    // purchase is charged without its piece.
    while (self && (self->inAnimation || !self->RandomCellFree())) {
      if (!self->inAnimation && !self->RandomCellFree()) self->PickRandomCell();
      co_await engine::WaitUntil{notAnimating};
      co_await engine::WaitFrame{};
    }
    if (!self) co_return;
    self->PlacePurchase();
    busy = true;
    self->_randomCell.Reset();
  }
}

}  // namespace game
