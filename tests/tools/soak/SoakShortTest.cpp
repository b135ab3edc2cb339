// The short form of scripts/soak: the program plays a few levels in a row with every check on,
// and each of its controls breaks one invariant in the second level and must fail on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SoakRun {
  int status = -1;
  std::string output;
};

// Runs of the program side by side, each with a profile of its own.
std::vector<SoakRun> Soak(const std::vector<std::string>& args) {
  std::vector<FILE*> pipes;
  std::vector<std::filesystem::path> profiles;
  for (size_t i = 0; i < args.size(); ++i) {
    profiles.push_back(std::filesystem::temp_directory_path() /
                       ("mergefront-soak-" + std::to_string(::getpid()) + "-" + std::to_string(i)));
    std::filesystem::remove_all(profiles.back());
    const std::string command = std::string(MF_SOAK_PROGRAM) + " " + args[i] + " --data '" + MF_SOURCE_DIR +
                                "/data' --profile '" + profiles.back().string() + "' 2>&1";
    pipes.push_back(::popen(command.c_str(), "r"));
  }
  std::vector<SoakRun> runs(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    if (!pipes[i]) continue;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipes[i])) runs[i].output.append(buffer, n);
    const int status = ::pclose(pipes[i]);
    runs[i].status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove_all(profiles[i]);
  }
  return runs;
}

TEST(SoakShort, ThreeLevelsInARowKeepEveryCheck) {
  const SoakRun r = Soak({"3 --seed 7"})[0];
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("soak: 3 levels played"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("soak: objects outside the scene at each of 4 loads"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("soak: ok"), std::string::npos) << r.output;
}

// The controls: each breaks its invariant once in the second level, and the run fails on it,
// naming it with its level and frame (the object count at the next load, the third level's).
TEST(SoakShort, EachControlFailsTheRunNamingItsInvariantLevelAndFrame) {
  struct Case {
    const char* kind;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"money", "soak: FAIL money at level 2 (build index 2), frame "},
      {"board", "soak: FAIL board at level 2 (build index 2), frame "},
      {"soldiers", "soak: FAIL soldiers at level 2 (build index 2), frame "},
      {"objects", "soak: FAIL objects at level 3 (build index "},
  };
  std::vector<std::string> args;
  for (const Case& c : cases) args.push_back(std::string("3 --seed 7 --break ") + c.kind);
  const std::vector<SoakRun> runs = Soak(args);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].kind);
    EXPECT_EQ(runs[i].status, 1) << runs[i].output;
    EXPECT_NE(runs[i].output.find(cases[i].says), std::string::npos) << runs[i].output;
    EXPECT_EQ(runs[i].output.find("soak: ok"), std::string::npos) << runs[i].output;
  }
}

}  // namespace
