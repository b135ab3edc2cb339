#pragma once
// A level scene built from the repository's data, in the headless test world, with helpers to
// reach its board and to touch it as a finger would.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/DataReader.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/Cell.h"
#include "game/board/ItemSpawner.h"
#include "game/board/ItemThrower.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/board/Tutorial.h"
#include "game/combat/items/Item.h"
#include "game/scenes/GameData.h"
#include "game/scenes/LevelScene.h"
#include "tests/support/TestWorld.h"

namespace boardtest {

enum Piece { Weapon = 0, ArmorPiece = 1, HelmetPiece = 2, Kit = 3 };

class LevelFixture : public ::testing::Test {
 protected:
  std::filesystem::path oldRoot = engine::DataFolder::Root();
  mftest::TestWorld world;
  std::shared_ptr<const game::GameData> data;
  game::Table* table = nullptr;
  game::ItemSpawner* spawner = nullptr;

  void SetUp() override {
    engine::DataFolder::SetRoot(std::filesystem::path(MF_SOURCE_DIR) / "data");
    engine::DataErrors errors;
    data = std::make_shared<const game::GameData>(game::GameData::Load(errors));
    ASSERT_TRUE(errors.ok()) << errors.ToString();
    ResetStatics();
    engine::SceneManager::SetBuildList(game::LevelScene::BuildList(data));
    world.engine().LoadSceneNow(1);
    world.Step(2);
    table = world.scene().FindObjectOfType<game::Table>();
    spawner = world.scene().FindObjectOfType<game::ItemSpawner>();
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    ResetStatics();
    engine::DataFolder::SetRoot(oldRoot);
  }
  static void ResetStatics() {
    game::Tutorial::IsTutorialScene = game::Tutorial::SecondTutor = game::Tutorial::ThirdTutor = false;
    game::Tutorial::ThrowGun = game::Tutorial::Merge = false;
    game::Tutorial::HideTutorial.Clear();
    game::Tutorial::ShowTutorial2.Clear();
    game::Tutorial::ShowTutorial3.Clear();
    game::SpawnButton::ResetPurchase();
    game::SpawnButton::Index = 0;
  }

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
    game::SpawnButton::Index = piece;
    game::MovingObject* p = spawner->CreateObject(CellAt(k));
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
