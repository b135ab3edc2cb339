#pragma once
// The stage: what every level scene stands on, built first so the other features can build into
// it. The system object with the container and the services (LevelScene::CreateSystem), a camera
// looking at the board from the player's side, the sun, and the canvas with the UI controller,
// the game screen and the money counter. It reads a level's "camera" and "defaultState" (the
// state the level opens in: the start screen unless said otherwise) and the starting money of
// every level (assets/StartLevelCurrency.json).
//   "camera": { "position": [0, 3.4, 7.25], "lookAt": [0, -0.1, 9.75], "fieldOfView": 50 },
//   "defaultState": "Start"

#include "engine/core/Math.h"
#include "framework/ui/EUIState.h"
#include "game/features/Feature.h"

namespace game {

struct StageDef {
  // Camera, from the player's side.
  engine::Vector3 cameraPosition{0.0f, 3.0f, -3.0f};
  engine::Vector3 cameraLookAt;
  float fieldOfView = 50.0f;
  Template::EUIState defaultState = Template::EUIState::Start;
};

class StageFeature : public Feature {
 public:
  std::string_view Name() const override { return "stage"; }
  // The game's icons (GameIcons.h): one table, since every feature's labels share its numbers.
  void RegisterContent() const override;
  void ReadGameData(GameData& data, engine::DataErrors& errors) const override;
  void ReadData(const engine::DataReader& file, LevelDef& level, const GameData& data) const override;
  void Build(LevelBuild& build, const LevelDef& level) const override;
};

}  // namespace game
