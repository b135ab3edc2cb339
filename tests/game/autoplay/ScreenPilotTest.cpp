#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/analytics/AnalyticsService.h"
#include "framework/levels/SceneProgression.h"
#include "framework/ui/UIConteroller.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/support/GameWorld.h"

using Template::EUIState;
using Template::UIConteroller;

namespace {

// Steps until `done` holds, at most `seconds` of game time; whether it came.
bool StepUntil(mftest::GameWorld& world, const std::function<bool()>& done, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
    if (done()) return true;
    world.Step();
  }
  return done();
}

int Count(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
  return n;
}

}  // namespace

// The outcomes come from the test (the level's own fight decides them in the game); the bot
// has to find its way through the screens with real taps: start, claim, start, restart, start.
TEST(ScreenPilotTest, TheBotStartsClaimsAndRestartsThroughTheScreensAndRecordsEachLevel) {
  mftest::GameWorld world(3);
  auto made = std::make_unique<game::AutoPlayer>(true);
  game::AutoPlayer* bot = made.get();
  bot->screens().levels = 3;
  world.engine().AddSubsystem(std::move(made));
  world.LoadLevel(0);

  engine::Scene* scene = nullptr;
  auto fighting = [&] { return bot->screens().FightReady() && &world.scene() != scene; };
  auto finish = [&](EUIState outcome) {
    ASSERT_TRUE(StepUntil(world, fighting, 5.0)) << "the bot did not start the level";
    scene = &world.scene();
    world.StepSeconds(2.0);  // the bot plays the board meanwhile
    UIConteroller::OnSwitchUI()(outcome);
  };

  finish(EUIState::Win);
  finish(EUIState::Lose);  // claimed: the next level, build index 2
  finish(EUIState::Win);   // restarted
  ASSERT_TRUE(StepUntil(world, [&] { return bot->screens().done(); }, 5.0));
  world.StepSeconds(1.0);
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Win) << "the last level's outcome ends the run: no claim";

  bot->Finish();
  const auto& levels = bot->report().levels;
  ASSERT_EQ(levels.size(), 3u);
  const int numbers[] = {1, 2, 2};
  const int buildIndices[] = {1, 2, 2};
  const char* outcomes[] = {"win", "lose", "win"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(levels[i].level, numbers[i]) << i;
    EXPECT_EQ(levels[i].outcome, outcomes[i]) << i;
    EXPECT_EQ(levels[i].buildIndex, buildIndices[i]) << i;
    // From the start tap: the overlay's 0.6 s slide, then the 2 s of play.
    EXPECT_GT(levels[i].seconds, 2.55) << i;
    EXPECT_LT(levels[i].seconds, 2.75) << i;
  }
  EXPECT_EQ(Template::SceneProgression::TotalFinishedScenes(), 2);
  // Each level starts again from its own money; the tally still adds up over the three.
  EXPECT_GT(bot->report().purchases, 2);
  EXPECT_EQ(bot->report().ExpectedMoney(), bot->report().moneyEnd) << bot->report().ToJson();
  EXPECT_NE(bot->report().moneyLevelStarts, 0);
  EXPECT_NE(bot->report().ToJson().find("\"outcome\": \"lose\""), std::string::npos);
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%.1f", levels[1].seconds);
  EXPECT_EQ(game::ScreenPilot::ProgressLine(levels[1]), "level 2 (build index 2): lose after " + std::string(seconds) +
                                                            " s, money " + std::to_string(levels[1].money));

  Template::AnalyticsService::Current()->Named().WaitWritten();
  const auto file = world.profile() / Template::AnalyticsService::NamedFile;
  EXPECT_EQ(Count(file, "\"level_start\""), 3);
  EXPECT_EQ(Count(file, "\"level_finish\""), 2) << "the won level and the restart";
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0);
}
