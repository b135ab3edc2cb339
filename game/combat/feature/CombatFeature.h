#pragma once
// The combat feature: the soldier templates (templates/soldiers.json) and each level's "combat"
// section (CombatData.h), built into the level scene: the field the navigation mesh is baked
// from, cover and walls, the defender spawner with its places, the enemy spawner with its spawn
// points, waypoints and waves, and the screen canvas of the enemies' bars. Its statics are the
// spawners' and the waypoints' (CombatState.h). Content: the soldiers' layers and the sounds of
// hits and deaths.

#include "game/features/Feature.h"

namespace game {

class CombatFeature : public Feature {
 public:
  std::string_view Name() const override { return "combat"; }
  void RegisterContent() const override;
  void ReadGameData(GameData& data, engine::DataErrors& errors) const override;
  void ReadData(const engine::DataReader& file, LevelDef& level, const GameData& data) const override;
  void FinishData(GameData& data) const override;
  void Build(LevelBuild& scene, const LevelDef& level) const override;
  void ResetProcessState() const override;
};

}  // namespace game
