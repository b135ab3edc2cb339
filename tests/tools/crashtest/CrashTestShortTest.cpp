// The short form of scripts/crash-test: a few kills of the game's part, at random moments and
// right after a write began, and what the next start finds each time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/tools/crashtest/CrashTest.h"

TEST(CrashTest, AFewKillsLeaveFilesThatLoadWithEveryCompletedValueAndNoStrayTemporaries) {
  crashtest::KillOptions o;
  o.program = MF_CRASHTEST_PROGRAM;
  o.dir = std::filesystem::temp_directory_path() / ("mergefront-crashtest-" + std::to_string(::getpid()));
  o.count = 12;
  o.maxMs = 250;
  o.seed = 20261224;
  const crashtest::KillFigures f = crashtest::KillTest(o);
  std::filesystem::remove_all(o.dir);
  EXPECT_TRUE(f.Clean()) << f.ToString();
  EXPECT_EQ(f.kills, 12);
  EXPECT_GT(f.killsAtRandom, 0);
  EXPECT_GT(f.killsAfterWriteBegan, 0);
  EXPECT_GT(f.storeCompleted, 0) << "the game's part completed saves between the kills\n" << f.ToString();
  EXPECT_GT(f.prefsCompleted, 0) << f.ToString();
}

// The game's part run to its end: both files hold its last frame, as completed.log says.
TEST(CrashTest, TheGamesPartRunToItsEndLogsItsLastFrameForBothFiles) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mergefront-crashtest-run-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  crashtest::GameOptions o;
  o.dir = dir;
  ASSERT_EQ(crashtest::RunGame(o, 25), 0);
  // A second run goes on from where the first ended.
  ASSERT_EQ(crashtest::RunGame(o, 5), 0);
  std::ifstream log(dir / "completed.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("store 25\n"), std::string::npos) << text;
  EXPECT_NE(text.find("prefs 25\n"), std::string::npos) << text;
  EXPECT_NE(text.find("store 30\n"), std::string::npos) << text;
  EXPECT_NE(text.find("prefs 30\n"), std::string::npos) << text;
  std::filesystem::remove_all(dir);
}

// The control: a store that rewrites its file in place loses completed values or leaves a file
// that does not load when killed mid-write, and the check says so.
TEST(CrashTest, TheCheckSeesWhatAStoreWithoutItsTemporaryFileLoses) {
  crashtest::KillOptions o;
  o.program = MF_CRASHTEST_PROGRAM;
  o.dir = std::filesystem::temp_directory_path() / ("mergefront-crashtest-control-" + std::to_string(::getpid()));
  o.count = 4;
  o.maxMs = 250;
  o.seed = 20261224;
  o.unsafeStore = true;
  const crashtest::KillFigures f = crashtest::KillTest(o);
  std::filesystem::remove_all(o.dir);
  ASSERT_GT(f.killsAfterWriteBegan, 0);
  EXPECT_GT(f.corruptFiles + f.lostValues, 0) << f.ToString();
}
