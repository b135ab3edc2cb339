/*
 * Switches the start screen on and off and turns the button's click into a request for the Game
 * state. The request goes through the UI controller, and the exit runs when DeactivateUI is
 * called.
 */
#include "game/screens/UIStartState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIConteroller.h"
#include "game/screens/ScreenTweens.h"

namespace game {

using namespace screens;

void UIStartState::Initialize() {
  t = Pulse(startGame.get());
  if (engine::ui::Button* b = startGame.get()) b->onClick.AddListener(this, &UIStartState::OnStartGame);
}

void UIStartState::OnStartGame() {
  if (const auto& request = Template::UIConteroller::OnSwitchUI()) request(Template::EUIState::Game);
}

void UIStartState::ActivateUI() {
  gameObject()->SetActive(true);
  StartRoutine(Enabling());
}

void UIStartState::DeactivateUI() {
  if (!gameObject()->activeSelf()) return;
  StartRoutine(Disabling());
}

engine::Routine UIStartState::Enabling() { co_await engine::WaitFrame{}; }

engine::Routine UIStartState::Disabling() {
  Fade(bg.get(), 0.0f, 0.2f);
  // The pulse is endless and drives the same scale as the shrink below, so it has to stop first.
  t.Kill(false);
  Scale(startGame.get(), 0.0f, 0.2f, engine::Ease::InOutSine);
  co_await engine::WaitSeconds{0.2f};
  gameObject()->SetActive(false);
}

}  // namespace game
