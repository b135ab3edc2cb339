#pragma once
// The first level's guided tutorial: process-wide flags that restrict the board, the buy buttons
// and the throws while a step is unfinished, and the actions that raise and hide its hints.
// The flags are false and the actions have no listener until a tutorial scene sets them up; a
// raiser checks that something listens before raising.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace game {

class Tutorial {
 public:
  static constexpr const char* PrefsKey = "tutorial";

  static inline engine::Event<> ShowTutorial1;
  static inline engine::Event<engine::Vector3> ShowTutorial2;
  static inline engine::Event<engine::Vector3, engine::Vector3> ShowTutorial3;
  static inline engine::Event<> HideTutorial;

  // This scene runs the tutorial.
  static inline bool IsTutorialScene = false;
  // The throw step is not done: every release over a cell sends the piece back.
  static inline bool SecondTutor = false;
  // The merge step is not done: a drop on an empty cell sends the piece back.
  static inline bool ThirdTutor = false;
  // The throw hint is up: buy clicks are ignored.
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
};

}  // namespace game
