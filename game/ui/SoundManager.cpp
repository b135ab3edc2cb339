#include "game/ui/SoundManager.h"

#include "engine/platform/Preferences.h"

namespace game {

bool SoundManager::IsSound() { return engine::Preferences::GetInt(SoundID, 1) == 1; }

void SoundManager::SetIsSound(bool value) { engine::Preferences::SetInt(SoundID, value ? 1 : 0); }

}  // namespace game
