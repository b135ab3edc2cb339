#pragma once
// The lose screen (Lose): the background darkens, "level" and "Failed" are typed, the restart
// button pops in and pulses. Restart switches to Start; the exit then reloads the level. The
// reload is asked for once, however often restart is tapped while the exit plays.

#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/levels/SceneProgression.h"
#include "framework/ui/UIState.h"

namespace engine::ui {
class Button;
class Image;
class RichTextLabel;
}  // namespace engine::ui

namespace game {

class UILoseState : public Template::Injected<UILoseState, Template::UIState> {
 public:
  static void Declare(Template::Declarer<UILoseState>& d) { d.In<&UILoseState::_sceneProgression>(); }

  // Scene data.
  engine::Ref<engine::ui::Image> bg;
  engine::Ref<engine::ui::Button> restart;
  engine::Ref<engine::ui::RichTextLabel> level;
  engine::Ref<engine::ui::RichTextLabel> failed;

  void Initialize() override;
  void ActivateUI() override;
  void DeactivateUI() override;

  bool sceneChangeRequested() const { return _sceneChangeRequested; }

 private:
  engine::Routine Enabling();
  engine::Routine Disabling();
  void OnRestart();

  engine::Ref<Template::SceneProgression> _sceneProgression;
  bool _sceneChangeRequested = false;
};

}  // namespace game
