#pragma once
// The board feature: the pieces of templates/pieces.json, a level's "board" section, and in the
// level the ground around the board (a release over it sends the piece home), the plinth and
// the table with its thrower and its merge sound.
//   "board": { "position": [0, 0, 10], "cellsCountX": 3, "size": 3, "spacing": 0.07 }
// ("isRectangle": true takes "cellsCountY" as well.)

#include "game/features/Feature.h"

namespace game {

class BoardFeature : public Feature {
 public:
  std::string_view Name() const override { return "board"; }
  void RegisterContent() const override;
  void ReadGameData(GameData& data, engine::DataErrors& errors) const override;
  void ReadData(const engine::DataReader& file, LevelDef& level, const GameData& data) const override;
  void Build(LevelBuild& build, const LevelDef& level) const override;
  void ResetProcessState() const override;
};

}  // namespace game
