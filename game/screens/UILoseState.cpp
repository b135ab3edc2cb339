#include "game/screens/UILoseState.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIConteroller.h"
#include "game/screens/ScreenTweens.h"

namespace game {

using namespace screens;

void UILoseState::Initialize() {
  SetText(level.get(), {});
  SetText(failed.get(), {});
  SetScale(restart.get(), 0.0f);
  if (engine::ui::Button* b = restart.get()) b->onClick.AddListener(this, &UILoseState::OnRestart);
}

void UILoseState::OnRestart() {
  if (const auto& request = Template::UIConteroller::OnSwitchUI()) request(Template::EUIState::Start);
}

void UILoseState::ActivateUI() {
  gameObject()->SetActive(true);
  StartRoutine(Enabling());
}

void UILoseState::DeactivateUI() {
  if (!gameObject()->activeSelf()) return;
  StartRoutine(Disabling());
}

engine::Routine UILoseState::Enabling() {
  Fade(bg.get(), 0.7f, 0.2f);
  co_await engine::WaitSeconds{0.1f};
  Type(level.get(), "level", 0.25f);
  co_await engine::WaitSeconds{0.15f};
  Type(failed.get(), "Failed", 0.3f);
  co_await engine::WaitSeconds{0.1f};
  Scale(restart.get(), 1.0f, 0.2f, engine::Ease::OutBack);
  co_await engine::WaitSeconds{0.2f};
  Pulse(restart.get());
}

engine::Routine UILoseState::Disabling() {
  Fade(bg.get(), 0.3f, 0.2f);
  co_await engine::WaitSeconds{0.2f};
  gameObject()->SetActive(false);
  // A second tap on restart starts a second exit; only the first asks for the scene.
  if (_sceneChangeRequested) co_return;
  _sceneChangeRequested = true;
  if (Template::SceneProgression* p = _sceneProgression.get())
    p->ReloadScene();
  else
    engine::Log::Error("UILoseState: no SceneProgression on the system object; the level cannot be restarted");
}

}  // namespace game
