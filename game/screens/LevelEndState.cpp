/*
 * Runs the shared entrance and exit of the end-of-level screens, while derived classes supply the
 * entrance animation and the way the level is left. A button's request goes out through the UI
 * controller's switch callback, and the exit runs from DeactivateUI.
 */
#include "game/screens/LevelEndState.h"

#include <string>
#include <typeinfo>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "framework/ui/UIConteroller.h"
#include "game/screens/ScreenTweens.h"
#include "game/ui/SoundManager.h"

namespace game {

using namespace screens;

void LevelEndState::RequestStart() {
  if (const auto& request = Template::UIConteroller::OnSwitchUI()) request(Template::EUIState::Start);
}

void LevelEndState::ActivateUI() {
  gameObject()->SetActive(true);
  if (engine::AudioSource* s = sound.get(); s && SoundManager::IsSound()) s->Play();
  StartRoutine(Enabling());
}

void LevelEndState::DeactivateUI() {
  // A screen that is already hidden must not start the exit, since that would leave the level.
  if (!gameObject()->activeSelf()) return;
  StartRoutine(Disabling());
}

engine::Routine LevelEndState::Disabling() {
  Fade(bg.get(), 0.3f, 0.2f);
  co_await engine::WaitSeconds{0.2f};
  gameObject()->SetActive(false);
  if (_sceneChangeRequested) co_return;
  // Set before leaving, so an overlapping exit stops at the check above.
  _sceneChangeRequested = true;
  if (Template::SceneProgression* p = _sceneProgression.get())
    LeaveLevel(*p);
  else
    engine::Log::Error(gameObject()->name() + ": no SceneProgression on the system object; the level cannot be left");
}

}  // namespace game
