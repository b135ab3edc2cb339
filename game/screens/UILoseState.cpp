/*
 * Plays the lose screen's entrance over texts and a button that Initialize has emptied and shrunk
 * to nothing. The shared base handles the button's click and the exit.
 */
#include "game/screens/UILoseState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/ScreenTweens.h"

namespace game {

using namespace screens;

void UILoseState::Initialize() {
  SetText(level.get(), {});
  SetText(failed.get(), {});
  SetScale(restart.get(), 0.0f);
  if (engine::ui::Button* b = restart.get()) b->onClick.AddListener(static_cast<LevelEndState*>(this), &LevelEndState::RequestStart);
}

engine::Routine UILoseState::Enabling() {
  Fade(bg.get(), 0.7f, 0.2f);
  co_await engine::WaitSeconds{0.1f};
  Type(level.get(), "level", 0.25f);
  co_await engine::WaitSeconds{0.15f};
  Type(failed.get(), "Failed", 0.3f);
  co_await engine::WaitSeconds{0.1f};
  Scale(restart.get(), 1.0f, 0.2f, engine::Ease::OutBack);
  // Lets the pop reach full scale first, because the pulse drives the same scale.
  co_await engine::WaitSeconds{0.2f};
  Pulse(restart.get());
}

}  // namespace game
