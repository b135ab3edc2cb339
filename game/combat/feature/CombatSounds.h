#pragma once
// The sounds combat brings, made in code and registered under their names: "hit" (a soldier is
// struck) and "death" (a soldier falls). The throw uses the engine's "whoosh", shots its "shot"
// and the rocket its "rocket".

namespace game {

inline constexpr const char* kHitSound = "hit";
inline constexpr const char* kDeathSound = "death";

void RegisterCombatSounds();

}  // namespace game
