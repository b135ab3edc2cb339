#pragma once
// The merge board: a grid of cells, at most one piece in each, and the pointer turned into the
// three moves: to a free cell, back home, or onto an equal piece to merge the two into the
// next merge level. It also runs the routine that places each bought piece in a random free
// cell.
//
// Per frame (only in the Game state): highlight the cell under the pointer; unless a merge is
// animating, handle a release (move, send back or merge the selected piece), a press (select
// the piece of the cell hit) and a hold (the selected piece's ghost follows the hit point).
// At most two physics raycasts a frame.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/tween/Tween.h"
#include "framework/di/SingleMono.h"
#include "game/items/ItemTemplates.h"

namespace engine {
class AudioSource;
}

namespace Template {
class WaitSystem;
}

namespace game {

class Cell;
class ItemSpawner;
class ItemThrower;
class MovingObject;
class SpawnButton;

class Table : public Template::Injected<Table, Template::SingleMono> {
 public:
  static void Declare(Template::Declarer<Table>& d);

  // Every layer but the items' (the pieces' items must not take the board's rays).
  static constexpr engine::LayerMask kDefaultMask{~ItemTemplates::kItemMask.value};

  // Scene data.
  bool isRectangle = false;
  engine::ObjectTemplate cellPrefab;
  float spacing = 0.0f;
  int cellsCountX = 3;
  int cellsCountY = 3;
  float size = 3.0f;
  engine::LayerMask layerMask = kDefaultMask;
  engine::Ref<engine::AudioSource> source;
  // The board's other sounds: a piece lifted, a piece set down (moved or sent home), a bought
  // piece appearing.
  engine::Ref<engine::AudioSource> pickSource;
  engine::Ref<engine::AudioSource> dropSource;
  engine::Ref<engine::AudioSource> popSource;

  engine::Ref<Template::WaitSystem> System;
  // The selected piece: the piece in the cell of the last press.
  engine::Ref<MovingObject> currentmMovingObject;
  engine::Ref<Cell> currentCell;
  bool inAnimation = false;
  engine::Ref<SpawnButton> spawnButton;

  // True while the board cannot take a purchase: from the game's start until a free cell has
  // been found, and from each purchase until the next one has.
  static inline bool busy = false;

  Cell* randomCell() const { return _randomCell.get(); }
  // cells[i][j], i < cellsCountX, j < cellsCountY.
  Cell* CellAt(int i, int j) const;
  int CellCount() const { return static_cast<int>(_cells.size()); }
  // Every cell holds a piece: a purchase has nowhere to go.
  bool IsFull() const;
  // The cell step of the layout: size / (X * Y * 0.5).
  static float CellStep(float size, int countX, int countY);
  // A cell's local position by its running number k (rows from the far side, left to right).
  static engine::Vector3 CellLocalPosition(int k, int countX, int countY, float step);

  // A new grid and a further spawn routine; the pieces stay where they are.
  void RegenerateCubers();
  // Destroys every cell now.
  void ClearCubes();

 protected:
  void OnSyncStart() override;
  void Update() override;

 private:
  void BuildGrid();
  void DestroyCurrent();
  void AnimateMovingObjects(MovingObject* upgradable, MovingObject* destroyable);
  void SendBack(MovingObject* piece);
  void HandleRelease();
  // The camera ray through the pointer; false if nothing was hit or there is no camera.
  bool RaycastPointer(engine::Vector3& point, engine::Transform*& hit) const;
  bool RandomCellFree() const;
  void PickRandomCell();
  void PlacePurchase();
  static engine::Routine SpawnItems(engine::Ref<Table> self);

  engine::Ref<ItemThrower> _thrower;
  engine::Ref<ItemSpawner> _spawner;
  std::vector<engine::Ref<Cell>> _cells;  // [i * cellsCountY + j]
  int _gridX = 0;
  int _gridY = 0;
  engine::Ref<Cell> _randomCell;
  engine::Tween t;
  // DestroyCurrent on the thrower's OnThrow, for as long as the table lives.
  engine::Subscription _onThrow;
};

}  // namespace game
