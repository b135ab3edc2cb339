/*
 * Checks the loading of the game's data files, both as they are in the repository and after one is
 * damaged or removed. The fixture copies the data folder to a temporary place and points the data
 * root there, so a case can overwrite files without touching the originals. Faults then runs the
 * real loader on the copy and returns its error list as text, in which the cases look for the
 * expected fragments. The root must be set before the loader runs, and a case that breaks several
 * files in turn needs a new copy each time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/DataReader.h"
#include "game/board/BoardDef.h"
#include "game/board/SupplyFeature.h"
#include "game/combat/feature/CombatData.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "game/scenes/Game.h"
#include "tests/support/GameWorld.h"

using game::Game;
using game::GameData;

namespace {

// A copy of the repository's data in a temporary folder, for breaking one file at a time.
class GameDataTest : public ::testing::Test {
 protected:
  // Built before SetUp runs, so the data root set there replaces whatever root was in force until
  // then.
  mftest::GameWorld world;
  // One folder per test process: ctest runs the cases side by side.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("mergefront-gamedata-test-" + std::to_string(::getpid()));

  void SetUp() override {
    // The folder has to go first: the copy below is not told to overwrite, so it would throw on
    // files left from an earlier run or an earlier call of SetUp.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(std::filesystem::path(MF_SOURCE_DIR) / "data", dir, std::filesystem::copy_options::recursive);
    engine::DataFolder::SetRoot(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the text is on disk before the loader reads it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
  // Only the errors matter here; the loaded data is dropped.
  std::string Faults() {
    engine::DataErrors errors;
    Game::LoadData(errors);
    return errors.ToString();
  }
};

}  // namespace

TEST_F(GameDataTest, TheShippedDataIsWhole) {
  engine::DataErrors errors;
  GameData data = Game::LoadData(errors);
  ASSERT_TRUE(errors.ok()) << errors.ToString();
  // The first scene, then at least eight levels, each with its level file and starting money.
  ASSERT_GE(data.scenes.size(), 9u);
  const auto& money = data.parts.Get<Template::StartLevelCurrency>().count;
  // The first scene has no starting money, so nine scenes need eight amounts.
  EXPECT_EQ(money.size(), data.scenes.size() - 1);
  // Starts at 1 because build index 0 is the first scene, which is not a level.
  for (int index = 1; index < static_cast<int>(data.scenes.size()); ++index) {
    const game::LevelDef* level = data.LevelOfScene(index);
    ASSERT_NE(level, nullptr) << "build index " << index;
    EXPECT_EQ(level->parts.Get<game::SupplyDef>().buttons.size(), 3u) << "build index " << index;
    EXPECT_TRUE(level->parts.Get<game::CombatDef>().present) << "build index " << index;
  }
  // Difficulty rises: no later level has fewer waves than level 1.
  const size_t firstWaves = data.LevelOfScene(1)->parts.Get<game::CombatDef>().waves.size();
  // Each level is compared with level 1, not with the one before it: wave counts of 4, 6, 5 would
  // pass.
  for (int index = 2; index < static_cast<int>(data.scenes.size()); ++index)
    EXPECT_GE(data.LevelOfScene(index)->parts.Get<game::CombatDef>().waves.size(), firstWaves) << "build index " << index;
  const game::PieceCatalog& pieces = data.parts.Get<game::PieceCatalog>();
  // A missing piece makes at() throw, which fails the test too.
  EXPECT_EQ(pieces.pieces.at("weapon").levels.size(), 5u);
  EXPECT_EQ(pieces.pieces.at("armor").levels.size(), 3u);
}

TEST_F(GameDataTest, EachFaultIsNamedByFileAndPlace) {
  // Each text replaces its file whole, and expected is only a part of the message. In the weights
  // case 0.9 and 0.5 add up to 1.4, more than 1; in the button case a single piece leaves 0 as the
  // highest index, so 3 is refused.
  const struct {
    const char* file;
    const char* text;
    const char* expected;
  } cases[] = {
      {"templates/items.json", R"({"items": {"pistol": {"class": "Laser", "model": "pistol", "capacity": 1, "damage": 1}}})",
       "items.json: items.pistol.class: expected one of"},
      {"templates/items.json", R"({"items": {"pistol": {"class": "Pistol", "model": "blaster", "capacity": 0, "damage": 1}}})",
       "items.pistol.model: no model named 'blaster'"},
      {"templates/pieces.json", R"({"pieces": {"weapon": {"levels": ["pistol", "armor1"]}}})",
       "pieces.weapon.levels: the items of one piece must be of one kind"},
      {"levels/level1.json",
       R"({"board": {"cellsCountX": 3, "size": 3}, "camera": {"position": [0,1,0], "lookAt": [0,0,0]},
           "spawner": {"pieces": ["armor"], "weights": [1]}, "buttons": [{"price": 10, "index": 3}]})",
       "spawner.pieces[0]: template 0 must be a weapon piece"},
      {"levels/level1.json",
       R"({"board": {"cellsCountX": 3, "size": 3}, "camera": {"position": [0,1,0], "lookAt": [0,0,0]},
           "spawner": {"pieces": ["weapon"], "weights": [1]}, "buttons": [{"price": 10, "index": 3}]})",
       "buttons[0].index: expected a whole number from -1 to 0, found 3"},
      {"levels/level1.json",
       R"({"board": {"cellsCountX": 3, "size": 3}, "camera": {"position": [0,1,0], "lookAt": [0,0,0]},
           "spawner": {"pieces": ["weapon", "armor"], "weights": [0.9, 0.5]}, "buttons": [{"price": 10, "index": 0}]})",
       "spawner.weights: the weights are fractions of 1"},
      {"assets/StartLevelCurrency.json", R"({"count": []})", "count: expected at least one"},
      {"scenes.json", R"({"scenes": [{"name": "a", "builder": "level", "level": "levels/level1.json"}, {"name": "b", "builder": "first"}]})",
       "scenes[0].builder: build index 0 is the first scene"},
      // A build of the first scene alone, and a level without its starting money, are refused
      // before anything runs.
      {"scenes.json", R"({"scenes": [{"name": "first", "builder": "first"}]})",
       "scenes: expected the first scene and at least one level"},
      {"assets/StartLevelCurrency.json", R"({"count": [1200]})",
       "count: expected a starting amount for each of the "},
  };
  for (const auto& c : cases) {
    // Restores all the files, so the damage of one case cannot show up in the faults of the next.
    SetUp();
    Write(c.file, c.text);
    std::string faults = Faults();
    // A search rather than a comparison, since one broken file may bring further faults. The check
    // does not stop the loop, so the remaining cases still run.
    EXPECT_NE(faults.find(c.expected), std::string::npos) << c.file << "\n" << faults;
  }
}

TEST_F(GameDataTest, AMissingFileAndTwoFaultsInOneFileAreAllListed) {
  std::filesystem::remove(dir / "templates/pieces.json");
  // Two different faults in one list, a negative amount and a text. Finding both, along with the
  // missing file, shows that loading goes on after a fault.
  Write("assets/StartLevelCurrency.json", R"({"count": [-5, "x"]})");
  std::string faults = Faults();
  EXPECT_NE(faults.find("pieces.json: cannot be read"), std::string::npos) << faults;
  EXPECT_NE(faults.find("count[0]"), std::string::npos) << faults;
  EXPECT_NE(faults.find("count[1]"), std::string::npos) << faults;
}
