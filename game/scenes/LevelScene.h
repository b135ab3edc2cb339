#pragma once
// The scenes of the game, built from the data: the first scene (build index 0), whose
// FirstScene sets the device up and goes on to the level the player has reached, and the level
// scenes, which every feature of the list builds into in turn (the stage first: the system
// object, the camera and the game screen).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/scenes/Game.h"

namespace game {

class LevelScene {
 public:
  // The system object every scene carries: the container and the services (WaitSystem,
  // MoneySystem, then the level flow's AnalyticsHandler, AdsSystem and SceneProgression).
  static engine::GameObject* CreateSystem(engine::Scene& scene);

  static void BuildFirst(engine::Scene& scene);
  static void BuildLevel(engine::Scene& scene, const LevelDef& level, const GameData& data,
                         Game::FeatureList features = Game::Features());
  // Why the scene at `buildIndex` cannot be built as a level (it has no level file, or the
  // starting money has no entry for it), or nothing when it can.
  static std::optional<std::string> RefusalOf(const GameData& data, int buildIndex);
  // The build list from scenes.json. A level that cannot be built is refused at its load with
  // an error (the scene stays empty).
  static std::vector<engine::SceneEntry> BuildList(std::shared_ptr<const GameData> data);
};

}  // namespace game
