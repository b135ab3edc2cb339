#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/Process.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

std::string ReadWhenWritten(const std::filesystem::path& path) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().find("END") != std::string::npos) return s.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

}  // namespace

// No shell stands between the caller and the program: an argument full of shell syntax arrives
// as the one argument it was.
TEST(SpawnDetached, PassesEachArgumentUnchangedAndDoesNotWait) {
  auto out = std::filesystem::temp_directory_path() / ("mergefront-spawn-" + std::to_string(::getpid()));
  std::filesystem::remove(out);
  const std::string tricky = "a b'c\"d; touch /tmp/x $(id) `id` | >";
  std::string error;
  // The script is ours; what must survive is the argument after it.
  ASSERT_TRUE(SpawnDetached({"sh", "-c", "printf '%s|%s' \"$1\" END > \"$2\"", "sh", tricky, out.string()}, error))
      << error;
  EXPECT_EQ(ReadWhenWritten(out), tricky + "|END");
  std::filesystem::remove(out);
}

TEST(SpawnDetached, AMissingProgramIsAnErrorWithItsReason) {
  std::string error;
  EXPECT_FALSE(SpawnDetached({"mergefront-no-such-program"}, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(SpawnDetached({}, error));
  EXPECT_FALSE(error.empty());
}

// A kill ends the run through the engine, as a closed window does, so the end of the run writes
// the preferences; a second one ends the process at once. In a child process: the handlers and
// the flag are the process's own.
TEST(QuitOnSignalsDeathTest, ASignalEndsTheRunCleanlyAndASecondEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QuitOnSignals();
        mftest::TestWorld world;
        world.Step();
        if (world.engine().quitRequested()) std::exit(1);
        std::raise(SIGTERM);
        world.Step();
        std::exit(world.engine().quitRequested() && QuitSignalled() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        QuitOnSignals();
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}
