#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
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
