#pragma once
// The first level's guided tutorial. One `Tutorial` overlay per level scene shows a pointing hand
// for three hints in turn: tap the buy button, drag the first piece onto a soldier, drag one
// piece onto an equal one. Its process-wide flags restrict the board, the buy buttons, the sell
// area and the throws while a step is unfinished, and hold back the enemy waves; the actions
// raise and hide the hints. The flags are false and the actions have no listener until a
// tutorial scene's overlay wakes; a raiser checks that something listens before raising.
//
// The first completed merge ends the tutorial for good: the preferences key "tutorial" is set
// to 1 (by the board) and later scenes start without it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class Tutorial : public engine::Behaviour {
 public:
  static constexpr const char* PrefsKey = "tutorial";

  static inline engine::Event<> ShowTutorial1;
  static inline engine::Event<engine::Vector3> ShowTutorial2;
  static inline engine::Event<engine::Vector3, engine::Vector3> ShowTutorial3;
  static inline engine::Event<> HideTutorial;

  // This scene runs the tutorial.
  static inline bool IsTutorialScene = false;
  // The throw step is not done: every release over a cell sends the piece back; waves wait.
  static inline bool SecondTutor = false;
  // The merge step is not done: a drop on an empty cell sends the piece back.
  static inline bool ThirdTutor = false;
  // The throw hint is up: buy clicks are ignored and the sell area sells nothing.
  static inline bool ThrowGun = false;
  // The merge hint is up: throws are refused.
  static inline bool Merge = false;

  // Every flag false and no action with a listener, as at process start.
  static void ResetProcessState() {
    IsTutorialScene = SecondTutor = ThirdTutor = ThrowGun = Merge = false;
    ShowTutorial1.Clear();
    ShowTutorial2.Clear();
    ShowTutorial3.Clear();
    HideTutorial.Clear();
  }

  static void RaiseHideTutorial() {
    if (HideTutorial.HasListeners()) HideTutorial.Invoke();
  }

  // Scene data.
  engine::Ref<engine::ui::Image> back;  // the full-screen dimmer behind the hand
  // [0] and [1]: the two poses (scale, rotation) of the tapping hand; [2]: the dragging hand's
  // rotation.
  std::vector<engine::Ref<engine::ui::RectTransform>> positions;
  engine::Ref<engine::ui::RectTransform> hand;   // the pointing hand
  engine::Ref<engine::ui::RectTransform> hand1;  // the pressing hand, shown while the finger is down
  // Where the tap hint points (the buy button); none leaves the hand where it was placed.
  engine::Ref<engine::ui::RectTransform> tapTarget;
  engine::RoutineHandle Coroutine;  // the running merge hint
  engine::Tween animation;          // the last fade of hand1 started by a drag hint

  // The hints shown in this scene, in order, with the game time each started and ended
  // (-1 while it runs); for the bot's report and the tests.
  struct Step {
    std::string hint;  // "tap", "throw" or "merge"
    double startedAt = 0.0;
    double endedAt = -1.0;
  };
  const std::vector<Step>& Steps() const { return _steps; }
  // The world positions the running drag hint drags between (a throw hint's end is the first
  // defender's), for the bot.
  engine::Vector3 HintFrom() const { return _from; }
  engine::Vector3 HintTo() const { return _to; }
  // The hint on screen now: "tap", "throw", "merge" or "" (none).
  std::string Showing() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ActivateTutorial1();
  void ActivateTutorial2(engine::Vector3 startPos);
  void ActivateTutorial3(engine::Vector3 startPos, engine::Vector3 endPos);
  void OnHideTutorial();

  engine::Routine Animation1();
  engine::Routine Animation2();
  engine::Routine Animation3(engine::Vector3 startPos, engine::Vector3 targetPos);
  // The steps of a drag hint's cycle: touch down at the piece, lift the mark, drag, let go,
  // fade the mark.
  void DragDown(engine::Vector3 from);
  void DragLift();
  void DragMove(engine::Vector3 to);
  void DragRelease();
  void DragFade();

  // Stops every running hint and a pending delayed hide, so a new hint starts alone.
  void StopHints();
  void Begin(const char* hint);
  void EndStep();
  void SetAlpha(engine::ui::Image* image, float alpha);
  // Fades the dimmer to `alpha` in 0.2 s, replacing a fade under way. A new hint replaces the
  // hide it cancelled: only the tap hint dims the screen.
  void FadeBack(float alpha);
  engine::ui::Image* HandImage() const;
  engine::ui::Image* Hand1Image() const;

  engine::Vector3 _from, _to;
  engine::RoutineHandle _animation1;
  engine::RoutineHandle _animation2;
  engine::Tween _delayedHide;
  std::vector<engine::Tween> _handTweens;
  std::vector<Step> _steps;
  engine::Subscription _on1, _on2, _on3, _onHide;
};

}  // namespace game
