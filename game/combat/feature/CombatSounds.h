#pragma once
// The sounds combat brings, made in code and registered under the names the soldiers play
// (Soldier::kHitSound, Soldier::kDeathSound): a soldier struck, a soldier falling. The throw uses the engine's "whoosh", shots its "shot"
// and the rocket its "rocket".

namespace game {

void RegisterCombatSounds();

}  // namespace game
