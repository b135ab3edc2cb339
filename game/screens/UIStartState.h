#pragma once
// The start screen (Start): the level as laid out, a pulsing start button that switches to Game.
// Its exit fades the background away and shrinks the button; the pulse is started once, in
// Initialize, so shown again in the same scene (while a finished level's next scene loads) the
// screen shows nothing.

#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIState.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class UIStartState : public Template::Injected<UIStartState, Template::UIState> {
 public:
  // Scene data.
  engine::Ref<engine::ui::Image> bg;
  engine::Ref<engine::ui::Button> startGame;
  // The start button's endless pulse.
  engine::Tween t;

  void Initialize() override;
  void ActivateUI() override;
  void DeactivateUI() override;

 private:
  engine::Routine Enabling();
  engine::Routine Disabling();
  void OnStartGame();
};

}  // namespace game
