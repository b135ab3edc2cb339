#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/Process.h"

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
