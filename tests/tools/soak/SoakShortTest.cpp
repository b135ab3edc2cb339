// The short form of scripts/soak: the program plays a few levels in a row with every check on,
// and its control breaks one invariant in the second level and must fail on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SoakRun {
  int status = -1;
  std::string output;
};

SoakRun Soak(const std::string& args) {
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("mergefront-soak-" + std::to_string(::getpid()));
  std::filesystem::remove_all(profile);
  const std::string command = std::string(MF_SOAK_PROGRAM) + " " + args + " --data '" + MF_SOURCE_DIR +
                              "/data' --profile '" + profile.string() + "' 2>&1";
  SoakRun r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) r.output.append(buffer, n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove_all(profile);
  return r;
}

TEST(SoakShort, ThreeLevelsInARowKeepEveryCheck) {
  const SoakRun r = Soak("3 --seed 7");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("soak: 3 levels played"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("soak: objects outside the scene at each of 4 loads"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("soak: ok"), std::string::npos) << r.output;
}

// The control: the run fails on a broken invariant, naming it with its level and frame.
TEST(SoakShort, AMoneyChangeBehindTheCountersBackFailsTheRunNamingLevelAndFrame) {
  const SoakRun r = Soak("3 --seed 7 --break money");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("soak: FAIL money at level 2 (build index 2), frame "), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("soak: ok"), std::string::npos) << r.output;
}

}  // namespace
