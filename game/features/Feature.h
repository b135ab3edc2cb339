#pragma once
// One game feature: the board, the supply, combat, the screens, the tutorial, the level flow.
// A feature reads and checks its own part of the data, builds its own objects into a level
// scene, resets its own process-wide statics and registers its own content. The game is the
// list of its features (game/scenes/Game.cpp); the data loader, the level builder and the test
// fixtures only walk that list, in its order.
//
// A new feature is a class in its own folder that overrides what it needs, plus one line in
// that list (and its library in game_scenes' DEPS).

#include <string_view>

namespace engine {
class DataErrors;
class DataReader;
class GameObject;
class Scene;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

struct GameData;
struct LevelDef;

// A level scene being built. The first feature of the list (the stage) makes the places every
// later feature builds into; a feature finds what an earlier one built through the scene
// (build.scene.FindObjectOfType<Table>()).
struct LevelBuild {
  engine::Scene& scene;
  const GameData& data;
  engine::GameObject* system = nullptr;             // the container and the scene's services
  engine::ui::RectTransform* gameScreen = nullptr;  // the screen of the Game state
};

class Feature {
 public:
  virtual ~Feature() = default;

  // A short name, for logs and tests: "board".
  virtual std::string_view Name() const = 0;

  // Once per process, before any scene: the sprites, sounds and templates the feature brings,
  // under their names.
  virtual void RegisterContent() const {}

  // What every level shares (templates/*.json, assets/*.json), into data.parts. Called after
  // scenes.json is read and before any level file, in list order, so a feature may check its
  // data against the build list and against the parts of the features before it.
  virtual void ReadGameData(GameData& /*data*/, engine::DataErrors& /*errors*/) const {}

  // The feature's sections of one level file (`file` is the whole document; faults are added
  // through the readers), into level.parts.
  virtual void ReadData(const engine::DataReader& /*file*/, LevelDef& /*level*/, const GameData& /*data*/) const {}

  // After every level file is read: the faults of checks that ReadData left running beside the
  // reading, added in the order of the files.
  virtual void FinishData(GameData& /*data*/) const {}

  // The feature's objects in a level scene, inside the scene's construction scope: nothing wakes
  // until every feature has built.
  virtual void Build(LevelBuild& /*build*/, const LevelDef& /*level*/) const {}

  // Puts every process-wide static of the feature back as it was at process start (statics
  // survive scene loads; tests start each case from here).
  virtual void ResetProcessState() const {}
};

}  // namespace game
