/*
 * Starts a test with level 1 loaded, its fight begun and two frames run, then keeps pointers to
 * that scene's board and spawner. Put makes a piece straight through the spawner, without a
 * purchase, while DragCells goes through the camera and the simulated pointer as a player's drag
 * would. Both name cells by one running number from 0 to 8.
 */
#pragma once
// A level scene built from the repository's data, in the headless test world, with helpers to
// reach its board and to touch it as a finger would.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "game/board/Cell.h"
#include "game/board/ItemSpawner.h"
#include "game/board/ItemThrower.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/board/Tutorial.h"
#include "game/combat/items/Item.h"
#include "tests/support/GameWorld.h"

namespace boardtest {

// The values are written to SpawnButton::Index as they stand, so their order must match the
// spawner's template list.
enum Piece { Weapon = 0, ArmorPiece = 1, HelmetPiece = 2, Kit = 3 };

class LevelFixture : public ::testing::Test {
 protected:
  mftest::GameWorld world;
  std::shared_ptr<const game::GameData> data;
  game::Table* table = nullptr;
  game::ItemSpawner* spawner = nullptr;

  void SetUp() override {
    data = world.data();
    world.LoadLevel(1);
    world.StartFight();
    world.Step(2);
    table = world.scene().FindObjectOfType<game::Table>();
    spawner = world.scene().FindObjectOfType<game::ItemSpawner>();
    ASSERT_NE(table, nullptr);
  }
  const Template::StartLevelCurrency& StartMoney() const { return data->parts.Get<Template::StartLevelCurrency>(); }

  // Three cells to a row: k = 5 gives CellAt(1, 2).
  game::Cell* CellAt(int k) { return table->CellAt(k / 3, k % 3); }
  engine::Vector2 Screen(game::Cell* cell) {
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(cell->Point()->position());
    return {p.x, p.y};
  }
  static engine::Vector2 ScreenOfUI(engine::Component* c) {
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, c->transform()->position());
  }
  // A piece of template `piece`, raised to `level`, placed in cell k.
  game::MovingObject* Put(int piece, int k, int level = 0) {
    // The spawner takes the template number from this static, so it must be set before
    // CreateObject.
    game::SpawnButton::Index = piece;
    game::MovingObject* p = spawner->CreateObject(CellAt(k));
    // A pass raises the piece by one level, so level 4 takes four passes.
    for (int i = 0; i < level; ++i) p->UpgradeData(p->Data());
    world.Step(15);
    return p;
  }
  void DragCells(int from, int to) { world.Drag(Screen(CellAt(from)), Screen(CellAt(to)), 6); }
  void Settle() { world.StepSeconds(0.6); }
  std::vector<game::SpawnButton*> Buttons() { return world.scene().FindObjectsOfType<game::SpawnButton>(); }
  int Pieces() {
    int n = 0;
    for (int k = 0; k < 9; ++k) n += CellAt(k)->MovingObject() != nullptr;
    return n;
  }
};

}  // namespace boardtest
