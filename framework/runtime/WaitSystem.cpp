/*
 * Starts one coroutine per wait, which suspends and then hands its Action to a shared check. The
 * owner is examined only after the wait, so one that dies meanwhile costs a warning instead of a
 * call.
 */
#include "framework/runtime/WaitSystem.h"

#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace Template {

engine::RoutineHandle WaitSystem::WaitRoutine(float seconds, Action callBack) {
  return StartRoutine(Timed(seconds, std::move(callBack)));
}

engine::RoutineHandle WaitSystem::WaitFrameRoutine(Action callBack) { return StartRoutine(Frame(std::move(callBack))); }

// The Action is taken by value so that it lives in the coroutine's frame across the suspension; a
// reference would dangle once WaitRoutine returned.
engine::Routine WaitSystem::Timed(float seconds, Action callBack) {
  co_await engine::WaitSeconds{seconds};
  ValidateAndInvokeCallBack(callBack);
}

engine::Routine WaitSystem::Frame(Action callBack) {
  co_await engine::WaitFrame{};
  ValidateAndInvokeCallBack(callBack);
}

void WaitSystem::ValidateAndInvokeCallBack(const Action& callBack) {
  if (!callBack || !callBack.HasOwner()) return;
  if (callBack.IsOwnerDestroyed()) {
    engine::Log::Warning("WaitSystem: a callback was dropped because its owner was destroyed before the wait ended");
    return;
  }
  try {
    callBack.Invoke();
  } catch (...) {
    std::string where = "a WaitSystem callback";
    // owner() is null for shared state, and also when the callback destroyed its own owner before
    // throwing; the message then carries no name.
    if (auto* c = dynamic_cast<engine::Component*>(callBack.owner())) where += " of '" + c->name() + "'";
    engine::Log::Exception(std::current_exception(), where + " failed");
  }
}

}  // namespace Template
