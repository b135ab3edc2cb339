#pragma once
// The soldier object templates: the procedural body (game/models) with the combat parts of its
// side, filled from templates/soldiers.json and the items' gear levels:
//   Defender  Defender, Hand, RigController, HealthController (vests and helmets by level),
//             Detector, and its flat info panel (PlayerUi) on a world canvas.
//   Enemy     the same with Enemy and a navigation agent; its bar is made by EnemyHPManager.
// Layers: defenders 9, enemies 10, cover 11; each detector watches the other side plus cover.

#include "engine/core/Engine.h"

namespace game {

struct GameData;
struct SoldierDef;

class SoldierTemplates {
 public:
  static constexpr int kDefenderLayer = 9;
  static constexpr int kEnemyLayer = 10;
  static constexpr int kCoverLayer = 11;

  static engine::ObjectTemplate Soldier(const SoldierDef& def, const GameData& data);
  // An enemy's screen-space hit-point bar.
  static engine::ObjectTemplate EnemyBar();
  static void RegisterLayers();
};

}  // namespace game
