/*
 * Runs the money service with its on-screen displays and checks the shown text and the panel's
 * visibility. SetUp writes a small amounts file to a temporary folder and makes that the data
 * root, which must happen before Load starts a scene that reads it. Load fills the build list and
 * enters the wanted level, and label then refers to the counter of that scene. The panel test
 * drives its view through signals on the container's bus.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/DataReader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/TextGraphic.h"
#include "framework/di/MonoDI.h"
#include "framework/monetization/GameCurrnecy.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/MoneyView.h"
#include "tests/support/FrameworkWorld.h"

using Template::MoneySystem;

namespace {

// A level scene at build index `index` with the money service and a counter.
class MoneyDisplaysTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's folder.
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("mergefront-money-displays-" + std::to_string(::getpid()));
  std::filesystem::path oldRoot = engine::DataFolder::Root();
  mftest::FrameworkWorld world;
  engine::ui::RichTextLabel* label = nullptr;

  void SetUp() override {
    std::filesystem::create_directories(data / "assets");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // scene reads it. Build index 1 gets 350 and index 2 gets 1200.
    std::ofstream(data / "assets/StartLevelCurrency.json") << R"({"count": [350, 1200]})";
    engine::DataFolder::SetRoot(data);
  }
  void TearDown() override {
    engine::DataFolder::SetRoot(oldRoot);
    std::filesystem::remove_all(data);
  }

  void Load(int buildIndex) {
    // The list is emptied first because the loop appends: without this, a second Load would add
    // its scenes behind the old ones.
    engine::SceneManager::SetBuildList({});
    for (int i = 0; i <= buildIndex; ++i)
      engine::SceneManager::AddToBuildList("level" + std::to_string(i), [this](engine::Scene& s) {
        engine::GameObject* system = s.CreateGameObject("System");
        system->AddComponent<Template::MonoDI>();
        system->AddComponent<MoneySystem>();
        engine::GameObject* counter = s.CreateGameObject("Counter");
        // Set again whenever a scene is built, so the pointer follows the latest counter and not
        // one from a scene already left.
        label = counter->AddComponent<engine::ui::RichTextLabel>();
        counter->AddComponent<Template::GameCurrnecy>();
      });
    world.engine().LoadSceneNow(buildIndex);
  }
};

}  // namespace

TEST_F(MoneyDisplaysTest, EachLevelStartsWithItsOwnAmountAndTheCounterFollows) {
  // The stored 9999 must give way to the level's own 1200, in memory and in the preferences.
  engine::Preferences::SetInt("PlayerMoney", 9999);
  Load(2);
  EXPECT_EQ(MoneySystem::PlayerMoney(), 1200);
  EXPECT_EQ(engine::Preferences::GetInt("PlayerMoney", 0), 1200);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "<sprite=4> 1k");
  MoneySystem::SetPlayerMoney(850);
  EXPECT_EQ(label->text(), "<sprite=4> 850");
  Load(1);
  EXPECT_EQ(label->text(), "<sprite=4> 350");
}

TEST_F(MoneyDisplaysTest, ABuildIndexWithoutAnEntryIsReportedAndLeavesTheMoneyAlone) {
  engine::Preferences::SetInt("PlayerMoney", 77);
  // The file has two amounts, so index 3 is one past the last level it covers.
  Load(3);
  EXPECT_EQ(MoneySystem::PlayerMoney(), 77);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no starting amount for build index 3"), 1);
  EXPECT_EQ(label->text(), "");
}

TEST_F(MoneyDisplaysTest, TheMoneyViewShowsFromTheLevelStartToTheFinish) {
  Load(1);
  engine::GameObject* panel = world.Create("Panel");
  panel->AddComponent<Template::MoneyView>();
  // Adding the view hides its object; the start signal shows it and the finish signal hides it
  // again.
  EXPECT_FALSE(panel->activeSelf());
  // The level loaded above supplies the container, so Load has to come before this call.
  auto& bus = Template::MonoDI::Instance()->signalBus();
  bus.Fire(Template::OnStartLevel{});
  EXPECT_TRUE(panel->activeSelf());
  Template::FinishSignal finish;
  finish.IsWin = true;
  bus.Fire(finish);
  EXPECT_FALSE(panel->activeSelf());
}
