#pragma once
// What the lose and win screens share: they animate in when shown, with their tune (if sound is
// on), their button asks for Start,
// and the exit that follows fades the background, hides the screen and then leaves the level
// through the scene progression: once, however often the button is tapped while the exit plays
// (a second tap starts a second exit that only hides the screen again), so a level is counted
// once and one random level is drawn.

#include <functional>

#include "engine/routines/Routine.h"
#include "framework/levels/SceneProgression.h"
#include "framework/ui/UIState.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Image;
}

namespace game {

class LevelEndState : public Template::Injected<LevelEndState, Template::UIState> {
 public:
  static void Declare(Template::Declarer<LevelEndState>& d) { d.In<&LevelEndState::_sceneProgression>(); }

  // Scene data.
  engine::Ref<engine::ui::Image> bg;
  // The screen's tune ("win", "lose"), played as it shows.
  engine::Ref<engine::AudioSource> sound;

  void ActivateUI() override;
  void DeactivateUI() override;

  bool sceneChangeRequested() const { return _sceneChangeRequested; }
  // The button's click (restart, claim).
  void RequestStart();

 protected:
  LevelEndState() = default;
  virtual engine::Routine Enabling() = 0;
  virtual void LeaveLevel(Template::SceneProgression& progression) = 0;

 private:
  engine::Routine Disabling();

  engine::Ref<Template::SceneProgression> _sceneProgression;
  bool _sceneChangeRequested = false;
};

}  // namespace game
