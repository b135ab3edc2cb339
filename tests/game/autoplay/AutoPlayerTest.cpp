#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/board/Cell.h"
#include "game/board/ItemSpawner.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/Soldier.h"
#include "tests/support/GameWorld.h"

namespace {

struct PlayRun {
  game::AutoPlayReport report;
  int64_t money = 0;
};

// The bot on the shipped level for `seconds` of game time, through the real pointer input.
// On a fresh profile the level runs the tutorial.
PlayRun Play(uint64_t seed, double seconds, bool freshProfile = false) {
  mftest::GameWorld world(seed);
  if (freshProfile) world.RunTutorial();
  // The engine takes ownership below, so a plain pointer is kept for reading the report; it must
  // not outlive the world. The bot is added before the level loads.
  auto bot = std::make_unique<game::AutoPlayer>(true);
  game::AutoPlayer* player = bot.get();
  world.engine().AddSubsystem(std::move(bot));
  world.LoadLevel(0);
  world.StepSeconds(seconds);
  player->Finish();
  world.Step();
  // Both values are copied out while the world still exists.
  PlayRun run{player->report(), Template::MoneySystem::PlayerMoney()};
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
  return run;
}

}  // namespace

TEST(AutoPlayerTest, TheBotBuysMergesAndSellsAndTheMoneyAddsUp) {
  PlayRun run = Play(1, 90.0);
  const game::AutoPlayReport& r = run.report;
  EXPECT_GT(r.purchases, 5);
  EXPECT_GT(r.merges, 2);
  EXPECT_GT(r.sales, 0);
  EXPECT_EQ(r.purchases, r.taps);  // the bot only taps when a tap can be taken
  EXPECT_EQ(r.moneyEnd, run.money);
  // The money worked out from the bot's own tally must equal what the game holds.
  EXPECT_EQ(r.ExpectedMoney(), r.moneyEnd) << r.ToJson();
  EXPECT_GE(r.highestLevel.at("Weapon"), 1);
}

TEST(AutoPlayerTest, ASeedReplaysTheSameGame) {
  PlayRun a = Play(7, 30.0);
  PlayRun b = Play(7, 30.0);
  EXPECT_EQ(a.report.purchases, b.report.purchases);
  EXPECT_EQ(a.report.merges, b.report.merges);
  EXPECT_EQ(a.report.sales, b.report.sales);
  EXPECT_EQ(a.report.moneyEnd, b.report.moneyEnd);
  EXPECT_EQ(a.report.highestItem, b.report.highestItem);
}

TEST(AutoPlayerTest, OnAFreshProfileTheBotFollowsTheTutorialsHintsAndPlaysOnToAWin) {
  PlayRun run = Play(1, 70.0, true);
  const game::AutoPlayReport& r = run.report;
  // Stops here on a wrong count, since the loop indexes three entries.
  ASSERT_EQ(r.tutorial.size(), 3u) << r.ToJson();
  const char* hints[] = {"tap", "throw", "merge"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.tutorial[i].hint, hints[i]);
    // An end earlier than the showing counts as a hint that never ended.
    EXPECT_GE(r.tutorial[i].endedAt, r.tutorial[i].shownAt) << hints[i] << " never ended";
  }
  EXPECT_EQ(r.purchases, r.taps);
  EXPECT_GT(r.merges, 2);
  EXPECT_EQ(r.outcome, "win") << r.ToJson();
  EXPECT_EQ(r.ExpectedMoney(), r.moneyEnd);
}

TEST(AutoPlayerTest, AnUnarmedDefenderShortOfAWeaponsPriceGetsOneFromTheSaleOfPiecesItCannotUse) {
  // Armour, helmets and kits, which nobody unarmed can use, and money short of a weapon's 100
  // (80 pays for gear, which would arm nobody). Sales stop once a weapon is paid: what is left
  // would not pay a second one.
  const struct {
    int money;
    std::vector<int> pieces;  // piece templates, put in cells 0, 4, 8
    int sales;
  } cases[] = {
      {80, {1, 2}, 1},     // 130: a weapon, 30 left and one piece worth 50
      {30, {1, 2, 3}, 2},  // two sales back to back, each counted when its piece goes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    mftest::GameWorld world(3);
    auto bot = std::make_unique<game::AutoPlayer>(true);
    game::AutoPlayer* player = bot.get();
    world.engine().AddSubsystem(std::move(bot));
    world.LoadLevel(1);
    // The bot taps START; the board is set up before the overlay has slid in and it plays.
    for (int i = 0; i < 300 && Template::UIConteroller::CurrentState() != Template::EUIState::Game; ++i) world.Step();
    ASSERT_EQ(Template::UIConteroller::CurrentState(), Template::EUIState::Game);
    // No waves: only the bot's moves change the board and the money.
    world.scene().FindObjectOfType<game::EnemySpawner>()->StopAllRoutines();
    auto* table = world.scene().FindObjectOfType<game::Table>();
    auto* spawner = world.scene().FindObjectOfType<game::ItemSpawner>();
    ASSERT_TRUE(table && spawner);
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      game::SpawnButton::Index = c.pieces[i];
      const int cell = static_cast<int>(i) * 4;
      ASSERT_NE(spawner->CreateObject(table->CellAt(cell / 3, cell % 3)), nullptr);
    }
    Template::MoneySystem::SetPlayerMoney(c.money);
    world.StepSeconds(20.0);
    player->Finish();
    const game::AutoPlayReport& r = player->report();
    EXPECT_EQ(r.sales, c.sales) << r.ToJson();
    EXPECT_EQ(r.purchases, 1);
    EXPECT_EQ(r.throws.at("Weapon"), 1);
    int armed = 0;
    for (const auto& d : world.scene().FindObjectOfType<game::DefenderSpawner>()->Soldiers())
      armed += d->Hand() && d->Hand()->InHandItem() ? 1 : 0;
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(r.ExpectedMoney(), r.moneyEnd) << r.ToJson();
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
  }
}
