#pragma once
// The one haptic pulse of the game: a light impact, only while the player has haptics on. On a
// desktop the pulse is a line in the log and nothing else (engine::Haptics).

namespace game {

namespace HapticHandler {

void SmallHaptic();

}  // namespace HapticHandler
}  // namespace game
