#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Cell.h"
#include "game/board/Table.h"
#include "game/combat/Soldier.h"
#include "game/combat/UIInfo.h"
#include "engine/platform/Log.h"
#include "framework/ui/UIConteroller.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/feature/CombatData.h"
#include "tests/support/GameWorld.h"

namespace {

std::string Lines(const engine::LogCapture& log, engine::LogLevel level) {
  std::string out;
  for (const engine::LogEntry& e : log.entries())
    if (e.level == level) out += e.message + "\n";
  return out;
}

}  // namespace

// Every level of the build list builds from the shipped data and fights for a few seconds through
// its start screen: the defenders stand at their places and the first wave is coming, with no
// error or warning in the log.
TEST(ShippedLevels, EveryLevelBuildsAndFights) {
  size_t scenes = 0;
  {
    mftest::GameWorld probe;
    scenes = probe.data()->scenes.size();
  }
  ASSERT_GE(scenes, 9u);
  for (int index = 1; index < static_cast<int>(scenes); ++index) {
    SCOPED_TRACE("build index " + std::to_string(index));
    mftest::GameWorld world(static_cast<uint64_t>(index));
    const game::LevelDef* level = world.data()->LevelOfScene(index);
    ASSERT_NE(level, nullptr);
    world.LoadLevel(index);
    world.StartFight();
    world.StepSeconds(6.0);

    auto* defenders = world.scene().FindObjectOfType<game::DefenderSpawner>();
    auto* enemies = world.scene().FindObjectOfType<game::EnemySpawner>();
    ASSERT_NE(defenders, nullptr);
    ASSERT_NE(enemies, nullptr);
    EXPECT_EQ(defenders->Soldiers().size(), level->parts.Get<game::CombatDef>().places.size());
    // Unarmed defenders kill nobody: every enemy spawned so far is still in the list.
    EXPECT_GE(enemies->Soldiers().size(), 1u);
    EXPECT_EQ(Template::UIConteroller::CurrentState(), Template::EUIState::Game);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0) << Lines(world.log(), engine::LogLevel::Error);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0) << Lines(world.log(), engine::LogLevel::Warning);
  }
}

// On every level, as a player sees it at 540 x 960: each defender's panel lies inside the picture,
// clear of its neighbours' panels and of the board (whose pieces it would hide).
TEST(ShippedLevels, DefenderPanelsStayClearOfEachOtherAndOfTheBoard) {
  size_t scenes = 0;
  {
    mftest::GameWorld probe;
    scenes = probe.data()->scenes.size();
  }
  struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(engine::Vector3 screen) {
      x0 = std::min(x0, screen.x), y0 = std::min(y0, screen.y);
      x1 = std::max(x1, screen.x), y1 = std::max(y1, screen.y);
    }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  for (int index = 1; index < static_cast<int>(scenes); ++index) {
    SCOPED_TRACE("build index " + std::to_string(index));
    mftest::GameWorld world(static_cast<uint64_t>(index));
    world.LoadLevel(index);
    world.Step(2);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* table = world.scene().FindObjectOfType<game::Table>();
    ASSERT_NE(table, nullptr);
    Box board;
    const float half = game::Table::CellStep(table->size, table->cellsCountX, table->cellsCountY) * 0.5f;
    for (int k = 0; k < table->CellCount(); ++k) {
      const engine::Vector3 c = table->CellAt(k / table->cellsCountY, k % table->cellsCountY)->transform()->position();
      for (float dx : {-half, half})
        for (float dz : {-half, half}) board.Add(cam->WorldToScreenPoint(c + engine::Vector3{dx, 0.0f, dz}));
    }
    std::vector<Box> panels;
    for (const engine::Ref<game::Soldier>& s : world.scene().FindObjectOfType<game::DefenderSpawner>()->Soldiers()) {
      auto* rect = dynamic_cast<engine::ui::RectTransform*>(s->ui->transform());
      ASSERT_NE(rect, nullptr);
      engine::Vector3 corners[4];
      rect->GetWorldCorners(corners);
      Box b;
      for (const engine::Vector3& c : corners) b.Add(cam->WorldToScreenPoint(c));
      EXPECT_GE(b.x0, 0.0f);
      EXPECT_LE(b.x1, static_cast<float>(engine::Screen::width()));
      EXPECT_FALSE(b.Overlaps(board)) << "panel " << panels.size() << " over the board";
      for (size_t i = 0; i < panels.size(); ++i) EXPECT_FALSE(b.Overlaps(panels[i])) << "panels " << i << " and " << panels.size();
      panels.push_back(b);
    }
    EXPECT_GE(panels.size(), 3u);
  }
}
