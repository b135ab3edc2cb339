// Every piece's model, at every merge level, with its badge, stands inside its cell on the
// board of every level: a long gun does not reach into the next cell or off the board.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/items/ItemModels.h"
#include "tests/game/board/LevelFixture.h"

using namespace game;
using boardtest::LevelFixture;

namespace {

// The box around every mesh drawn under `root` now (active parts only).
engine::Bounds DrawnBounds(engine::GameObject* root) {
  engine::Bounds out;
  bool any = false;
  for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Bounds b = r->bounds();
    if (!any) {
      out = b;
      any = true;
    }
    out.Encapsulate(b.min());
    out.Encapsulate(b.max());
  }
  return out;
}

// True when the box's x-z footprint lies inside the cell's.
::testing::AssertionResult InsideAcross(const engine::Bounds& model, const engine::Bounds& cell) {
  const engine::Vector3 lo = model.min(), hi = model.max(), clo = cell.min(), chi = cell.max();
  if (lo.x >= clo.x && hi.x <= chi.x && lo.z >= clo.z && hi.z <= chi.z) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "model x " << lo.x << ".." << hi.x << " z " << lo.z << ".." << hi.z
                                       << " outside cell x " << clo.x << ".." << chi.x << " z " << clo.z << ".."
                                       << chi.z;
}

}  // namespace

TEST(ModelFitTest, EveryModelAndTierIsCentredAndNoWiderThanTheFootprint) {
  mftest::GameWorld world;
  for (const char* model : {"pistol", "uzi", "shotgun", "rifle", "rpg", "armor", "helmet", "medkit"}) {
    for (int tier = 1; tier <= 3; ++tier) {
      SCOPED_TRACE(std::string(model) + " tier " + std::to_string(tier));
      engine::GameObject* root = ItemModels::Build(model, tier, nullptr);
      const float scale = root->transform()->localScale().x;
      const engine::Bounds b = ItemModels::LocalBounds(root->transform());
      EXPECT_LE(b.size().x * scale, ItemModels::kFootprint + 1e-5f);
      EXPECT_LE(b.size().z * scale, ItemModels::kFootprint + 1e-5f);
      EXPECT_NEAR(b.center.x, 0.0f, 1e-5f);
      EXPECT_NEAR(b.center.z, 0.0f, 1e-5f);
      EXPECT_GE(b.min().y, -1e-5f) << "stands on its base";
      engine::DestroyImmediate(root);
    }
  }
}

TEST(ModelFitTest, EveryPieceAtEveryLevelStaysInsideItsCellOnEveryLevelsBoard) {
  mftest::GameWorld world;
  const size_t levels = world.data()->LevelSceneCount();
  ASSERT_GT(levels, 0u);
  for (size_t level = 1; level <= levels; ++level) {
    world.LoadLevel(static_cast<int>(level));
    world.Step(2);
    Table* table = world.scene().FindObjectOfType<Table>();
    ItemSpawner* spawner = world.scene().FindObjectOfType<ItemSpawner>();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(spawner, nullptr);
    // A corner cell and the middle one: the corners touch the board's edge.
    for (int k : {0, table->CellCount() / 2, table->CellCount() - 1}) {
      Cell* cell = table->CellAt(k / table->cellsCountY, k % table->cellsCountY);
      ASSERT_NE(cell, nullptr);
      const engine::Bounds cellBounds = cell->renderer->bounds();
      for (int piece = 0; piece < static_cast<int>(spawner->_movingObjectPrefab.size()); ++piece) {
        SpawnButton::Index = piece;
        MovingObject* p = spawner->CreateObject(cell);
        ASSERT_NE(p, nullptr);
        world.StepSeconds(0.5);  // grown in and settled on the cell's point
        for (int l = 0; l < p->ItemCount(); ++l) {
          SCOPED_TRACE("level file " + std::to_string(level) + ", cell " + std::to_string(k) + ", piece " +
                       std::to_string(piece) + ", merge level " + std::to_string(l));
          if (l > 0) {
            p->UpgradeData(p->Data());
            world.StepSeconds(0.3);
          }
          EXPECT_TRUE(p->Throwable()->gameObject()->activeInHierarchy());
          EXPECT_TRUE(InsideAcross(DrawnBounds(p->gameObject()), cellBounds));
        }
        p->UpdateCell(nullptr);
        engine::DestroyImmediate(p->gameObject());
        world.Step();
      }
    }
  }
}

TEST_F(LevelFixture, APieceShowsTheBadgeOfItsMergeLevelOnly) {
  MovingObject* weapon = Put(boardtest::Weapon, 4);
  ASSERT_EQ(weapon->badges.size(), static_cast<size_t>(weapon->ItemCount()));
  for (int l = 0; l < weapon->ItemCount(); ++l) {
    SCOPED_TRACE(l);
    for (int b = 0; b < weapon->ItemCount(); ++b)
      EXPECT_EQ(weapon->badges[static_cast<size_t>(b)]->activeSelf(), b == l);
    // One pip per level (each pip is a dark rim and a light face) beside the disc.
    EXPECT_EQ(weapon->badges[static_cast<size_t>(l)]->transform()->childCount(), 1 + 2 * (l + 1));
    weapon->UpgradeData(weapon->Data());
  }
  // Merge levels differ in their badge's colour.
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) EXPECT_NE(ItemModels::LevelColour(a), ItemModels::LevelColour(b));
}
