#pragma once
// The process-wide statics of combat, and the one call that puts them back as at process start.

#include "game/combat/DefenderSpawner.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Soldier.h"
#include "game/combat/WayPoint.h"

namespace game {

inline void ResetCombatProcessState() {
  EnemySpawner::ResetProcessState();
  WayPoint::ResetProcessState();
  DefenderSpawner::OnSpawnDefender.Clear();
  CombatStats::defenderShots = 0;
  CombatStats::enemyShots = 0;
}

}  // namespace game
