#pragma once
// The game as a list of features (Feature.h), and what walks it: registering their content,
// reading the data, resetting the process-wide statics. LevelScene builds a level with it.

#include <span>
#include <vector>

#include "game/features/Feature.h"
#include "game/features/GameData.h"

namespace engine {
class DataErrors;
}

namespace game {

class Game {
 public:
  using FeatureList = std::span<const Feature* const>;

  // The features, in the order they read their data and build a level (Game.cpp).
  static FeatureList Features();

  // Every feature's sprites, sounds and templates; once per process (later calls do nothing).
  // Before the data is read and before any scene.
  static void RegisterContent();

  // Reads every data file of the data folder: scenes.json, then each feature's shared data, then
  // each level file through every feature. Faults go to `errors`, one per fault, and the result
  // is usable whatever they are.
  static GameData LoadData(engine::DataErrors& errors, FeatureList features = Features());

  // Puts every process-wide static of the framework and of the game back as it was at process
  // start: the framework's (Template::ResetProcessState), then each feature's own. The one call
  // a game test fixture makes, before and after.
  static void ResetProcessState();
};

}  // namespace game
