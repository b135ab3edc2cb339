#pragma once
// The sounds combat brings, from the game's synthesised set (GameSounds, mixed so that any three
// together stay below full scale), registered under the names the soldiers play
// (Soldier::kHitSound, Soldier::kDeathSound): a soldier struck, a soldier falling. The throw uses
// "whoosh", shots "shot" and the rocket "rocket".

namespace game {

void RegisterCombatSounds();

}  // namespace game
