/*
 * Keeps the sound switch in the preferences and mirrors it on the toggle's icon. A click stores
 * the opposite of the stored value and then redraws the icon by reading it back, so the write must
 * come before ShowIcon.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

bool SoundManager::IsSound() { return engine::Preferences::GetInt(SoundID, 1) == 1; }

void SoundManager::SetIsSound(bool value) {
  engine::Preferences::SetInt(SoundID, value ? 1 : 0);
  // The value is already stored here; without an engine only the silencing is skipped.
  if (value || !engine::Engine::Exists()) return;
  // Sources only ask when they start: a loop already running would go on for ever.
  if (auto* audio = engine::Engine::Current().Find<engine::AudioSystem>()) audio->StopAll();
}

void SoundManager::OnSyncStart() {
  if (engine::ui::Button* button = sound.get()) button->onClick.AddListener(this, &SoundManager::OnSoundClick);
  ShowIcon();
}

void SoundManager::OnSoundClick() {
  SetIsSound(!IsSound());
  ShowIcon();
}

void SoundManager::ShowIcon() {
  if (engine::ui::Image* icon = _source.get()) icon->SetSprite(IsSound() ? off : on);
}

}  // namespace game
