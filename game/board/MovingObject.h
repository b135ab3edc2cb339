#pragma once
// One merge piece: one item per merge level (only the current one shown) and a ghost of each
// that follows the finger while the piece is held. A piece glides toward its target, which is
// its cell's point while it rests or glides home.

#include <vector>

#include "engine/core/Math.h"
#include "framework/di/Injected.h"
#include "game/board/CardData.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class Cell;
class Item;

class MovingObject : public Template::Injected<MovingObject> {
 public:
  // Follow rate of the piece and its ghost, per second.
  float speed = 10.0f;
  // Template data: played when the piece is upgraded.
  engine::Ref<engine::ParticleSystem> system;
  engine::Vector3 target;
  // The piece itself moves toward target (else only its ghost does).
  bool haveTarget = false;
  // Template data: one ghost and one item per merge level; index = merge level.
  std::vector<engine::Ref<engine::GameObject>> ghost;
  std::vector<engine::Ref<Item>> throwables;
  // Template data: the badge of each merge level (index = merge level); only the current one
  // shows. It stays with the piece when the item is thrown.
  std::vector<engine::Ref<engine::GameObject>> badges;

  CardData Data() const { return _data; }
  void SetData(CardData data) { _data = data; }  // template data
  Item* Throwable() const;
  engine::GameObject* Ghost() const;
  int ItemCount() const { return static_cast<int>(throwables.size()); }
  Cell* lastCell() const { return _lastCell.get(); }

  // Joins `cell` (none: belongs nowhere, stops and hides its ghost); the old cell forgets it.
  void UpdateCell(Cell* cell);
  void UpdateTarget(engine::Vector3 newTarget);
  // The piece stays where it is; only its ghost follows.
  void UpdateGhostTarget(engine::Vector3 newTarget);
  // Back into its own cell; a piece that has none stays where it is.
  void ReturnToCell();
  // One merge level up, with a camera shake and the particle effect. The argument is not read.
  void UpgradeData(CardData other);
  void DestroyMe();

 protected:
  void OnSyncStart() override;
  void Update() override;

 private:
  void ShowBadge();

  CardData _data;
  engine::Ref<Cell> _lastCell;
};

}  // namespace game
