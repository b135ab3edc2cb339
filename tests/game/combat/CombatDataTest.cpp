/*
 * Checks that loading the game data reports faults for fights that could not be played, by
 * breaking a temporary copy of the data and reading back the error text. Each check runs in one
 * order: make a fresh copy and point the data root at it, patch the text of a file, then load
 * everything and search the collected faults. The second test compares the whole text between a
 * run with threads and one without.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/assets/DataReader.h"
#include "engine/platform/Threads.h"
#include "game/combat/feature/CombatData.h"
#include "game/scenes/Game.h"
#include "tests/support/GameWorld.h"

namespace {

// A copy of the repository's data, one file changed at a time.
class CombatDataTest : public ::testing::Test {
 protected:
  mftest::GameWorld world;
  // The process id keeps test processes running at the same time out of each other's copy.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("mergefront-combatdata-test-" + std::to_string(::getpid()));

  // Removing the old copy first undoes the previous case's patch; the recursive copy alone would
  // also fail on files already there.
  void Fresh() {
    std::filesystem::remove_all(dir);
    std::filesystem::copy(std::filesystem::path(MF_SOURCE_DIR) / "data", dir, std::filesystem::copy_options::recursive);
    engine::DataFolder::SetRoot(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces `from` by `to` in a data file; the test fails if `from` is not there.
  void Patch(const std::string& file, const std::string& from, const std::string& to) {
    std::ifstream in(dir / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Only the first match is replaced, so `from` has to be long enough to hit the intended place.
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next load.
    std::ofstream(dir / file) << s;
  }
  std::string Faults() {
    engine::DataErrors errors;
    game::Game::LoadData(errors);
    return errors.ToString();
  }
};

}  // namespace

TEST_F(CombatDataTest, TheLoadRefusesAFightThatCannotBePlayed) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"levels/level1.json", R"("spawnPoints": [[-4.5, 0, 33.5], [0, 0, 34.5], [4.5, 0, 33.5]])", R"("spawnPoints": [])",
       "level1.json: combat.enemies.spawnPoints: expected at least one spawn point"},
      {"levels/level1.json", R"("enemies": ["recruit"], "count": [2, 3])", R"("enemies": [], "count": [2, 3])",
       "combat.waves.waves[0].enemies: a wave needs at least one enemy template"},
      {"levels/level1.json", R"("weapons": ["enemyPistol"] })", R"("weapons": [] })",
       "combat.waves.waves[0].weapons: a wave needs at least one weapon template"},
      {"levels/level1.json", R"("weapons": ["enemyPistol"] })", R"("weapons": ["rpg"] })",
       "combat.waves.waves[0].weapons[0]: an enemy cannot be given a launcher"},
      {"levels/level1.json", R"("moneyAmount": 2500)", R"("moneyAmount": 9000)",
       "combat.waves.moneyAmount: a reward of 9000 is more than the win screen counts up"},
      {"levels/level1.json", R"("walls": [)", R"("walls": [ { "position": [0, 0.5, 30.5], "size": [16, 1, 0.6] },)",
       "combat.enemies.waypoints[0]: waypoint 0 cannot be reached from spawn point 0"},
      {"templates/soldiers.json", R"("handPoses": [)", R"("handPoses": [ { "target": [0,0,0], "hint": [0,0,0], "rTarget": [0,0,0], "rHint": [0,0,0] } ], "unused": [)",
       "soldiers.json: handPoses: fewer hand poses (1) than the weapon levels of piece 'weapon' (5)"},
      {"templates/items.json", R"("resistance": 0.5,)", R"("resistance": 0.75,)",
       "items.json: items: the best armor and the best helmet together resist"},
  };
  // `expected` is matched as a part of the text, so a patch may cause further faults without
  // failing its case.
  for (const auto& c : cases) {
    Fresh();
    Patch(c.file, c.from, c.to);
    std::string faults = Faults();
    EXPECT_NE(faults.find(c.expected), std::string::npos) << c.expected << "\n" << faults;
  }
  // The untouched copy must load without a fault, which ties the faults above to their patches.
  Fresh();
  EXPECT_EQ(Faults(), "");
}

// A build without threads bakes the reachability checks when the other files have been read, so
// its faults are the threaded build's, in the same order.
TEST_F(CombatDataTest, WithoutThreadsTheFaultsComeTheSameInTheSameOrder) {
  Fresh();
  // The added wall, 16 wide at z 30.5, stands before the spawn points at z 33.5 and 34.5.
  Patch("levels/level1.json", R"("walls": [)", R"("walls": [ { "position": [0, 0.5, 30.5], "size": [16, 1, 0.6] },)");
  Patch("levels/level1.json", R"("moneyAmount": 2500)", R"("moneyAmount": 9000)");
  const std::string threaded = Faults();
  // Both faults must be present, or the comparison below could pass on two empty texts and say
  // nothing about order.
  ASSERT_NE(threaded.find("cannot be reached"), std::string::npos) << threaded;
  ASSERT_NE(threaded.find("more than the win screen counts up"), std::string::npos) << threaded;
  ASSERT_TRUE(engine::Threads::SetAvailable(false));
  const std::string inline_ = Faults();
  // Threads come back before the comparison, so later tests in this process have them whatever its
  // result.
  engine::Threads::SetAvailable(true);
  EXPECT_EQ(inline_, threaded);
}
