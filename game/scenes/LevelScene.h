#pragma once
// The scenes of the game, built from the data: the first scene (build index 0), which goes on
// to the level the launch asked for, and the level scenes: the system object with its services,
// a camera looking at the board from the player's side, the board with its spawner and
// thrower, and the game screen with the buy buttons, the money counter and the sell area.

#include <memory>

#include "engine/core/Engine.h"

namespace game {

struct GameData;
struct LevelDef;

class LevelScene {
 public:
  static void BuildFirst(engine::Scene& scene, int levelToLoad);
  static void BuildLevel(engine::Scene& scene, const LevelDef& level, const GameData& data);
  // The build list from scenes.json.
  static std::vector<engine::SceneEntry> BuildList(std::shared_ptr<const GameData> data);
};

}  // namespace game
