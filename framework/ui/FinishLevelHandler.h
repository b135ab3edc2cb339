#pragma once
// Ends a level on its first FinishSignal: after a delay of game time (2 s by default, per
// outcome) it switches the UI to Win (and shows the result panel) or to Lose. Every later
// signal in the scene only logs "Ignore second time call". The delayed switch runs on the
// scene's WaitSystem, so it is not cancelled by this handler's destruction but ends with the
// scene: a switch is never made once the scene has been left.

#include "engine/core/Object.h"
#include "framework/di/Injected.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/FinishSignal.h"
#include "framework/ui/FinishView.h"

namespace Template {

class FinishLevelHandler : public Injected<FinishLevelHandler> {
 public:
  static void Declare(Declarer<FinishLevelHandler>& d) {
    d.In<&FinishLevelHandler::_wait>();
    d.Sub<&FinishLevelHandler::OnFinishLevel>();
  }

  // Scene data.
  float _delayOnWin = 2.0f;
  float _delayOnLose = 2.0f;
  engine::Ref<FinishView> _success;

  void OnFinishLevel(FinishSignal obj);
  // For button binding; they do nothing.
  void OnPressReplay() {}
  void OnPressNext() {}

  bool wasCalled() const { return _wasCalled; }

 private:
  engine::Ref<WaitSystem> _wait;
  bool _wasCalled = false;
};

}  // namespace Template
