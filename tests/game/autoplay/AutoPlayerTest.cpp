/*
 * Lets the bot play whole games on the first level and checks its report against the game: the
 * money tally, repeatability for a seed, and the tutorial's hints. Each run has its own world, so
 * nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "framework/monetization/MoneySystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/board/SpawnButton.h"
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
