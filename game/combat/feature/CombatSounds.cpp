/*
 * Registers the hit, death, catch and wave start clips with GameSounds, under the names they are
 * played by.
 */
#include "game/combat/feature/CombatSounds.h"

#include "game/combat/Soldier.h"
#include "game/ui/GameSounds.h"

namespace game {

void RegisterCombatSounds() {
  GameSounds::Register(Soldier::kHitSound);
  GameSounds::Register(Soldier::kDeathSound);
  for (const char* clip : {"catch", "wave_start"}) GameSounds::Register(clip);
}

}  // namespace game
