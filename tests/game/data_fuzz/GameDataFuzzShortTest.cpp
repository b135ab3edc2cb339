// The game-data fuzz target, run as a plain test: for every data file of the repository, the
// file itself, some hand-made hostile files, and a few thousand changed copies stand in for it.
// A broken property of the target throws std::logic_error; the test names the file and input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/platform/Log.h"
#include "fuzz/GameDataFuzz.h"
#include "fuzz/TextMutator.h"
#include "game/scenes/Game.h"
#include "tests/support/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

fs::path Data() { return fs::path(MF_SOURCE_DIR) / "data"; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void RunTarget(const std::string& file, const std::string& input) {
  try {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  } catch (const std::exception& e) {
    FAIL() << file << ": " << e.what() << "\n  input (" << input.size() << " bytes): " << input;
  }
}

class GameDataFuzzShort : public ::testing::Test {
 protected:
  GameDataFuzzShort() : _previous(engine::Log::SetSink([](const engine::LogEntry&) {})) {}
  ~GameDataFuzzShort() override {
    engine::Log::SetSink(std::move(_previous));
    engine::DataFolder::SetRoot({});
  }

 private:
  engine::Log::Sink _previous;
};

// Changed data the loader accepts is data the game builds: the level is built from it and
// played for a second, without a fault or an error in the log. False when the loader refused it.
constexpr int kBuiltPerFile = 8;

bool BuildsAndPlays(const std::string& file, const std::string& input) {
  const fs::path folder = mffuzz::DataFolderInUse();
  engine::DataErrors errors;
  const game::GameData data = game::Game::LoadData(errors);
  if (!errors.ok()) return false;
  mftest::GameWorld world;
  engine::DataFolder::SetRoot(folder);
  world.LoadLevel(1);
  world.StepSeconds(1.0);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0)
      << file << ": accepted data that the level logs errors for\n  input: " << input;
  engine::DataFolder::SetRoot(folder);  // the world put its own root back
  return true;
}

}  // namespace

TEST_F(GameDataFuzzShort, EveryDataFileAndThousandsOfChangedCopiesLoadOrGiveOneLineFaults) {
  const std::vector<std::string> files = mffuzz::DataFiles(Data());
  ASSERT_GE(files.size(), 4u) << "the data folder is missing";
  std::vector<std::string> seeds;
  for (const std::string& file : files) seeds.push_back(ReadAll(Data() / file));

  const std::vector<std::string> hostile = {
      "",
      "{",
      std::string(20000, '[') + std::string(20000, ']'),
      "{\"scenes\": [{\"name\": \"a\\nb\", \"builder\": \"first\\r\\n\"}], \"board\": {\"cell\\u0000s\": 1}}",
      "{\"items\": {\"pi\\nstol\": {\"class\": \"Pistol\\n\", \"model\": \"\\u0000\", \"capacity\": 1e400}}}",
      "{\"pieces\": {\"weapon\\n\": {\"levels\": [\"pistol\\n\", 7, null]}}}",
      "{\"board\": \"\\n\", \"spawner\": {\"pieces\": [\"\\nweapon\"], \"weights\": [18446744073709551615]}}",
  };
  std::mt19937 rng(20261224);
  int builtInAll = 0;
  for (size_t f = 0; f < files.size() && !HasFailure(); ++f) {
    SCOPED_TRACE(files[f]);
    mffuzz::SetDataFile(files[f]);
    RunTarget(files[f], seeds[f]);
    for (const std::string& input : hostile) RunTarget(files[f], input);
    // What the fuzzer found for this file (fuzz/corpus/data-levels-level1 for levels/level1.json).
    std::string corpus = "data-" + files[f].substr(0, files[f].size() - 5);
    std::replace(corpus.begin(), corpus.end(), '/', '-');
    if (fs::is_directory(fs::path(MF_SOURCE_DIR) / "fuzz" / "corpus" / corpus))
      for (const auto& entry : fs::directory_iterator(fs::path(MF_SOURCE_DIR) / "fuzz" / "corpus" / corpus))
        RunTarget(files[f], ReadAll(entry.path()));
    int built = 0;
    for (int i = 0; i < 1000 && !HasFailure(); ++i) {
      const std::string input = mffuzz::MutateText(seeds[f], seeds, rng);
      RunTarget(files[f], input);
      if (built < kBuiltPerFile && input != seeds[f] && BuildsAndPlays(files[f], input)) ++built;
    }
    builtInAll += built;
  }
  EXPECT_GE(builtInAll, static_cast<int>(files.size())) << "few changed copies were accepted and built";
}
