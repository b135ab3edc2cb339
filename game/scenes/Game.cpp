/*
 * Turns the data folder into one GameData and passes process-wide work to a fixed list of
 * features. ReadScenes fills the build list first, and LoadData takes from it which level files to
 * open. The features then work in list order through three passes: shared data, each level file,
 * and a finishing pass over the whole result. Registration and reset walk the same list.
 */
#include "game/scenes/Game.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/DataReader.h"
#include "framework/process/ProcessState.h"
#include "game/board/BoardFeature.h"
#include "game/board/SupplyFeature.h"
#include "game/combat/feature/CombatFeature.h"
#include "game/items/ItemsFeature.h"
#include "game/scenes/StageFeature.h"
#include "game/tutorial/feature/TutorialFeature.h"
#include "game/screens/ScreensFeature.h"
#include "game/ui/settings/SettingsFeature.h"

namespace game {
namespace {

using engine::DataReader;

// Faults are recorded and reading goes on, so one run can report several. Even a faulty entry is
// appended, which keeps each scene's position equal to its build index.
void ReadScenes(GameData& data, engine::DataErrors& errors) {
  DataReader scenes = DataReader::Open("scenes.json", errors)["scenes"];
  if (!scenes.IsArray() || scenes.Size() < 2) scenes.Fail("expected the first scene and at least one level");
  std::set<std::string> names;
  for (const DataReader& s : scenes.Elements()) {
    SceneDef def;
    def.name = s["name"].String(false);
    if (!names.insert(def.name).second) s["name"].Fail("two scenes are named '" + def.name + "'");
    static const std::vector<std::string> builders = {"first", "level"};
    int b = s["builder"].Choice(builders);
    // A negative choice falls back to "first", so the index into the list stays in range.
    def.builder = builders[static_cast<size_t>(b < 0 ? 0 : b)];
    // True for the first entry alone, since every pass through the loop ends by appending a scene.
    const bool first = data.scenes.empty();
    if (first != (def.builder == "first"))
      s["builder"].Fail(first ? "build index 0 is the first scene (builder \"first\")"
                              : "only build index 0 is the first scene; levels use builder \"level\"");
    if (def.builder == "level") {
      def.level = s["level"].String(false);
      // A level is a file under the data folder: a path that leaves it (absolute, or through
      // "..") would read whatever file it names.
      const std::filesystem::path level = def.level;
      // The test compares whole path components: "levels/../../x.json" is refused, while
      // "levels/a..b.json" passes because no component equals "..".
      const bool leaves = level.has_root_path() ||
                          std::any_of(level.begin(), level.end(), [](const std::filesystem::path& p) { return p == ".."; });
      if (!def.level.empty() && leaves) {
        s["level"].Fail("expected a file under the data folder, like \"levels/level1.json\"");
        // An empty level name makes LoadData skip the file, so the refused path is not opened.
        def.level.clear();
      }
    }
    data.scenes.push_back(def);
  }
}

}  // namespace

Game::FeatureList Game::Features() {
  // The game. A new feature is one line here.
  static const StageFeature stage;
  static const ItemsFeature items;
  static const BoardFeature board;
  static const SupplyFeature supply;
  static const CombatFeature combat;
  static const SettingsFeature settings;
  static const ScreensFeature screens;  // after every feature that puts an element on the game screen
  static const TutorialFeature tutorial;  // last: its overlay is drawn over every screen
  // The array and the features are static because the returned span only points at them and must
  // stay valid after the call.
  static const Feature* const list[] = {&stage, &items, &board, &supply, &combat, &settings, &screens, &tutorial};
  return list;
}

void Game::RegisterContent() {
  static bool registered = false;
  if (registered) return;
  // The flag is local to this function, so ResetProcessState cannot clear it and a call after a
  // reset registers nothing again.
  registered = true;
  for (const Feature* f : Features()) f->RegisterContent();
}

GameData Game::LoadData(engine::DataErrors& errors, FeatureList features) {
  GameData data;
  ReadScenes(data, errors);
  for (const Feature* f : features) f->ReadGameData(data, errors);
  for (const SceneDef& scene : data.scenes) {
    // Levels are keyed by file, so scenes naming level1, level2 and level1 again open two files
    // and share the first one's data.
    if (scene.level.empty() || data.levels.count(scene.level)) continue;
    LevelDef level;
    level.file = scene.level;
    DataReader file = DataReader::Open(scene.level, errors);
    // By now every feature has read its shared data, so a level can be checked against all of it,
    // whatever the feature's place in the list.
    for (const Feature* f : features) f->ReadData(file, level, data);
    data.levels.emplace(scene.level, std::move(level));
  }
  // Runs after the last level is stored, so a feature sees the complete data here.
  for (const Feature* f : features) f->FinishData(data);
  return data;
}

void Game::ResetProcessState() {
  Template::ResetProcessState();
  for (const Feature* f : Features()) f->ResetProcessState();
}

}  // namespace game
