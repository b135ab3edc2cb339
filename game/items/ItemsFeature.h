#pragma once
// The items feature: every item of templates/items.json, checked against the models, for the
// pieces and the soldiers that use them.

#include "game/features/Feature.h"

namespace game {

class ItemsFeature : public Feature {
 public:
  std::string_view Name() const override { return "items"; }
  void RegisterContent() const override;
  void ReadGameData(GameData& data, engine::DataErrors& errors) const override;
};

}  // namespace game
