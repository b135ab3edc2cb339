/*
 * Reads the haptics setting afresh on each call, so a toggle counts at once.
 */
#include "game/ui/settings/HapticHandler.h"

#include "engine/platform/Haptics.h"
#include "game/ui/settings/VibrationManager.h"

namespace game::HapticHandler {

void SmallHaptic() {
  if (VibrationManager::IsHaptic()) engine::Haptics::LightImpact();
}

}  // namespace game::HapticHandler
