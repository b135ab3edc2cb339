#pragma once
// Deferred calls, as a service on the system object: a callback after some seconds of game time
// or after one frame. Each wait is a routine on the WaitSystem component itself, so it belongs to
// the system object: it ends with the scene, and only StopRoutine(handle) on this WaitSystem
// cancels it. Destroying the component that asked does not.
//
//   _wait->WaitRoutine(0.5f, Template::Action(this, &ClickTutoralUi::StartHint));

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "framework/runtime/Action.h"

namespace Template {

class WaitSystem : public engine::Behaviour {
 public:
  // Calls back once `seconds` of game time have passed (at the earliest on the next frame, even
  // for 0 or less; a time scale of 0 holds the wait).
  engine::RoutineHandle WaitRoutine(float seconds, Action callBack);
  // Calls back on the next frame, whatever the time scale.
  engine::RoutineHandle WaitFrameRoutine(Action callBack);

 private:
  engine::Routine Timed(float seconds, Action callBack);
  engine::Routine Frame(Action callBack);
  // Drops a callback without owner (silently) or whose owner object was destroyed (with a
  // warning); otherwise calls it, logging a failure with its stack trace.
  void ValidateAndInvokeCallBack(const Action& callBack);
};

}  // namespace Template
