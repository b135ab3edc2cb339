/*
 * Passes the pulse to Log::Info, so an installed sink receives it.
 */
#include "engine/platform/Haptics.h"

#include "engine/platform/Log.h"

namespace engine {

void Haptics::LightImpact() { Log::Info("Haptics: light impact"); }

}  // namespace engine
