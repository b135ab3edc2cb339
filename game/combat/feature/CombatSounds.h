#pragma once
// The sounds combat brings, from the game's synthesised set (GameSounds, mixed so that any three
// together stay below full scale), registered under the names the soldiers play
// (Soldier::kHitSound, Soldier::kDeathSound): a soldier struck, a soldier falling; a defender's
// "catch" and each wave's "wave_start". The board registers "throw", the items "shot", "rocket"
// and "explosion", the screens "win" and "lose".

namespace game {

void RegisterCombatSounds();

}  // namespace game
