#pragma once
// The scenes of the game, built from the data: the first scene (build index 0), which goes on
// to a level, and the level scenes, which every feature of the list builds into in turn (the
// stage first: the system object, the camera and the game screen).

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "game/scenes/Game.h"

namespace game {

class LevelScene {
 public:
  static void BuildFirst(engine::Scene& scene, int levelToLoad);
  static void BuildLevel(engine::Scene& scene, const LevelDef& level, const GameData& data,
                         Game::FeatureList features = Game::Features());
  // The build list from scenes.json.
  static std::vector<engine::SceneEntry> BuildList(std::shared_ptr<const GameData> data);
};

}  // namespace game
