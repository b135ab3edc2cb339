#pragma once
// The framework's own start screen, for the Start state: it types "LEVEL {n}" with the level the
// player is on, pulses its play button, and on play announces the level's start on the bus
// (OnStartLevel) and then switches to Game, so the signal's handlers run before the state moves.
//
// Entrance: a frame's wait, then the title typed at 0.05 s a character. Exit: the title and the
// button shrink away (ease in back), the background fades, and the screen object is deactivated.
// The pulse is started once, in Initialize, and killed by the exit: shown again in the same scene
// the menu keeps its button at scale 0 (levels are left by loading a scene).

#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIState.h"

namespace engine::ui {
class Button;
class Image;
class RichTextLabel;
}  // namespace engine::ui

namespace Template {

class SceneProgression;

class StartMenu : public Injected<StartMenu, UIState> {
 public:
  static constexpr const char* kTitleFormat = "LEVEL {0}";
  static constexpr float kSecondsPerCharacter = 0.05f;
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 1.0f;

  static void Declare(Declarer<StartMenu>& d);

  // Scene data.
  engine::Ref<engine::ui::RichTextLabel> text;
  engine::Ref<engine::ui::Button> play;
  engine::Ref<engine::ui::Image> bg;

  void Initialize() override;
  void ActivateUI() override;
  void DeactivateUI() override;
  // The play button's click.
  void OnClick();

  // The number typed: the level the player is on.
  int LevelNumber() const;
  engine::Tween playT;

 private:
  engine::Routine Enabling();
  engine::Routine Disabling();

  engine::Ref<SignalBus> _signalBus;
  engine::Ref<SceneProgression> _sceneProgression;
};

}  // namespace Template
