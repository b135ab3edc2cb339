#pragma once
// The supply feature: a level's "spawner" and "buttons" sections, and in the level the spawner
// on the board, the buy buttons along the bottom of the game screen and the sell area beside
// the board.
//   "spawner": { "pieces": ["weapon", "armor"], "weights": [0.6, 0.4] }   template 0 first
//   "buttons": [ { "label": "Weapon", "price": 100, "index": 0 },
//                { "label": "Gear", "price": 80, "alternatives": [1, 2] } ]   index -1: by weight

#include <string>
#include <vector>

#include "game/features/Feature.h"

namespace game {

struct ButtonDef {
  std::string label;
  int price = 100;
  int index = -1;
  std::vector<int> alternatives;
};

struct SupplyDef {
  std::vector<ButtonDef> buttons;
  // Piece names (template 0 first) and their weights.
  std::vector<std::string> pieces;
  std::vector<float> weights;
};

class SupplyFeature : public Feature {
 public:
  std::string_view Name() const override { return "supply"; }
  void RegisterContent() const override;
  void ReadData(const engine::DataReader& file, LevelDef& level, const GameData& data) const override;
  void Build(LevelBuild& build, const LevelDef& level) const override;
  void ResetProcessState() const override;
};

}  // namespace game
