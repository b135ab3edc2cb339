#pragma once
// The soldier's animation: procedural clips of its poses and the controller that plays them,
// driven only by the soldier classes' parameters. One controller is shared by every soldier.
//
// Layers:
//   0 "Body"       Idle, Run, Sit (crouched at cover), StandUp, Turn
//   1 "UpperBody"  Empty, Hold (idle with a weapon), Aim, Catch, Drop; the spine and above.
//                  This is the layer whose transitions the aiming routine waits for.
//   2 "Shots"      Ready, Shoot: the recoil kick, added onto any pose. Its transitions take no
//                  time, so no one-frame pulse of "shoot" is ever lost to a cross-fade, and they
//                  never put layer 1 in transition.
//   3 "Reaction"   Calm, Hit: the hit jolt, added onto any pose (crouched, running, aiming).
//
// The Shoot state raises the event "Fire" at the moment of the shot, once per pulse of "shoot".

#include <memory>

namespace engine {
class AnimatorController;
}

namespace game {

namespace SoldierParameters {
inline constexpr const char* Aim = "aim";
inline constexpr const char* Shoot = "shoot";
inline constexpr const char* React = "react";
inline constexpr const char* Drop = "drop";
inline constexpr const char* HasWeapon = "hasWeapon";
inline constexpr const char* Throw = "throw";
inline constexpr const char* Rotate = "rotate";
inline constexpr const char* Run = "run";
inline constexpr const char* Stand = "stand";
inline constexpr const char* Sit = "sit";
}  // namespace SoldierParameters

inline constexpr const char* kSoldierShotEvent = "Fire";

inline constexpr int kSoldierBodyLayer = 0;
inline constexpr int kSoldierAimLayer = 1;
inline constexpr int kSoldierShotsLayer = 2;
inline constexpr int kSoldierReactionLayer = 3;

const std::shared_ptr<const engine::AnimatorController>& SoldierAnimatorController();

}  // namespace game
