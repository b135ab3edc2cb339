#pragma once
// The lose screen (Lose): the background darkens, "level" and "Failed" are typed, the restart
// button pops in and pulses. Restart switches to Start; the exit then reloads the level. The
// reload is asked for once, however often restart is tapped while the exit plays.

#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "game/screens/LevelEndState.h"

namespace engine::ui {
class Button;
class Image;
class RichTextLabel;
}  // namespace engine::ui

namespace game {

class UILoseState : public Template::Injected<UILoseState, LevelEndState> {
 public:
  // Scene data (and the background, `bg`).
  engine::Ref<engine::ui::Button> restart;
  engine::Ref<engine::ui::RichTextLabel> level;
  engine::Ref<engine::ui::RichTextLabel> failed;

  void Initialize() override;

 private:
  engine::Routine Enabling() override;
  void LeaveLevel(Template::SceneProgression& progression) override { progression.ReloadScene(); }
};

}  // namespace game
