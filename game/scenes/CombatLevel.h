#pragma once
// Builds a level's fight from its data (CombatDef): the field the navigation mesh is baked from,
// cover and walls, the defender spawner with its places, the enemy spawner with its spawn
// points, waypoints and waves, and the screen canvas of the enemies' bars. ResetCombat puts the
// fight's process-wide statics back.

namespace engine {
class Scene;
}

namespace game {

struct GameData;
struct LevelDef;

void BuildCombat(engine::Scene& scene, const LevelDef& level, const GameData& data);
void ResetCombat();

}  // namespace game
