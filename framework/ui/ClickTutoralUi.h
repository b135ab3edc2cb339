#pragma once
// A simple click hint driven from the signal bus: a marker (`_view`) that shows at once and
// starts its animation half a second later, and hides again on request. Any component may fire
// the two signals; the game itself fires neither, so in the game the hint stays hidden.
//
//   bus->Fire(ClickTutoralUi::ClickTutorialAnchorPositionSignal{{}, true, {120, -40, 0}});

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "framework/di/Injected.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/signals/ISignal.h"

namespace engine {
class Animator;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace Template {

class ClickTutoralUi : public Injected<ClickTutoralUi> {
 public:
  struct ClickTutorialSignal : ISignal {
    bool IsActive = false;
  };
  struct ClickTutorialAnchorPositionSignal : ISignal {
    bool IsActive = false;
    engine::Vector3 Position;  // x and y are the hint's anchored position
  };

  static void Declare(Declarer<ClickTutoralUi>& d) {
    d.In<&ClickTutoralUi::_waitSystem>();
    d.Sub<&ClickTutoralUi::OnTutorialSignal>();
    d.Sub<&ClickTutoralUi::OnTutorialPos>();
  }

  // Scene data.
  engine::Ref<engine::ui::RectTransform> _view;
  engine::Ref<engine::Animator> _animator1;

  void OnTutorialSignal(ClickTutorialSignal s);
  void OnTutorialPos(ClickTutorialAnchorPositionSignal s);

  // A delayed start is waiting.
  bool IsStartPending() const { return _pending.IsRunning(); }

 protected:
  void OnSyncStart() override;

 private:
  void Show(bool value);
  void StartAnimation();
  void StopAnimation();
  void StartHint();
  void CancelPending();

  engine::Ref<WaitSystem> _waitSystem;
  engine::RoutineHandle _pending;
};

}  // namespace Template
