// Fuzz target for the game's data: the input stands for one data file (MF_FUZZ_DATA_FILE, under
// the data folder: "levels/level1.json", "templates/pieces.json", "scenes.json"...; the level by
// default), the other files are the repository's, and the whole set is read by
// game::Game::LoadData, as the game reads it at start. Every input must give either a whole
// definition (the first scene, then levels that each have their definition) or faults that each
// name a data file and read as one line; never a crash, a hang or an exception.
//
// The data is copied once into a scratch folder (in memory where the system has one); each input
// rewrites its one file there.

#include "fuzz/GameDataFuzz.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/DataReader.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/scenes/Game.h"

namespace mffuzz {
namespace {

namespace fs = std::filesystem;

std::string g_file = "levels/level1.json";
fs::path g_folder;

fs::path SourceData() {
  if (const char* dir = std::getenv("MF_FUZZ_DATA_DIR"); dir && *dir) return dir;
#ifdef MF_SOURCE_DIR
  return fs::path(MF_SOURCE_DIR) / "data";
#else
  return "data";
#endif
}

void Prepare() {
  if (!g_folder.empty()) return;
  engine::Log::SetSink([](const engine::LogEntry&) {});
  g_folder = ScratchFolder() / "data";
  fs::copy(SourceData(), g_folder, fs::copy_options::recursive);
  engine::DataFolder::SetRoot(g_folder);
  game::Game::RegisterContent();
}

bool OneLine(std::string_view s) {
  return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
}

void CheckWhole(const game::GameData& data) {
  MF_FUZZ_CHECK(data.scenes.size() >= 2);
  MF_FUZZ_CHECK(data.scenes.front().builder == "first");
  for (size_t i = 1; i < data.scenes.size(); ++i) {
    MF_FUZZ_CHECK(data.scenes[i].builder == "level");
    MF_FUZZ_CHECK(!data.scenes[i].level.empty());
    const game::LevelDef* level = data.LevelOfScene(static_cast<int>(i));
    MF_FUZZ_CHECK(level != nullptr && level->file == data.scenes[i].level);
  }
}

}  // namespace

void SetDataFile(const std::string& relativePath) {
  Prepare();
  g_file = relativePath;
  // Put back what an earlier choice replaced: every other file is the repository's.
  fs::remove_all(g_folder);
  fs::copy(SourceData(), g_folder, fs::copy_options::recursive);
  // Every level of the build list is read and its waypoints checked by a navigation bake, which
  // is most of a load: unless the build list itself is under test, it holds the first scene and
  // one level, the one under test or the first (for the shared files every level reads alike).
  if (g_file != "scenes.json") {
    const std::string level = g_file.rfind("levels/", 0) == 0 ? g_file : "levels/level1.json";
    WriteWhole(g_folder / "scenes.json",
               "{\"scenes\": [{\"name\": \"first\", \"builder\": \"first\"}, "
               "{\"name\": \"level\", \"builder\": \"level\", \"level\": \"" + level + "\"}]}\n");
  }
}

const fs::path& DataFolderInUse() {
  Prepare();
  return g_folder;
}

std::vector<std::string> DataFiles(const fs::path& dataFolder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dataFolder))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().lexically_relative(dataFolder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace mffuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mffuzz::Prepare();
  const char* file = std::getenv("MF_FUZZ_DATA_FILE");
  mffuzz::SetDataFile(file && *file ? file : "levels/level1.json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mffuzz::Prepare();
  mffuzz::WriteWhole(mffuzz::g_folder / mffuzz::g_file, std::string_view(reinterpret_cast<const char*>(data), size));
  engine::DataErrors errors;
  const game::GameData loaded = game::Game::LoadData(errors);
  if (errors.ok()) {
    mffuzz::CheckWhole(loaded);
    return 0;
  }
  for (const engine::DataError& e : errors.errors()) {
    const std::string line = e.ToString();
    if (!mffuzz::OneLine(line)) MF_FUZZ_FAIL("a fault that is not one line: " + line);
    MF_FUZZ_CHECK(!e.what.empty());
    MF_FUZZ_CHECK(e.file.rfind(mffuzz::g_folder.string(), 0) == 0);
  }
  return 0;
}
