/*
 * Turns the first finish signal into one delayed UI switch. The handler only schedules it; the
 * callbacks call Request, which logs a warning when no switch function is set.
 */
#include "framework/ui/FinishLevelHandler.h"

#include "engine/platform/Log.h"
#include "framework/ui/UIConteroller.h"

namespace Template {
namespace {

void Request(EUIState state) {
  if (const auto& request = UIConteroller::OnSwitchUI())
    request(state);
  else
    engine::Log::Warning(std::string("FinishLevelHandler: no UI controller to switch to ") + EUIStateName(state));
}

}  // namespace

void FinishLevelHandler::OnFinishLevel(FinishSignal obj) {
  if (_wasCalled) {
    engine::Log::Warning("Ignore second time call");
    return;
  }
  // Set before the WaitSystem check, so a signal that finds none still uses up the single call.
  _wasCalled = true;

  WaitSystem* wait = _wait.get();
  if (!wait) {
    engine::Log::Error("FinishLevelHandler: no WaitSystem on the system object; the level's end is not shown");
    return;
  }
  // Owned by the WaitSystem, not by this handler: the call outlives the handler, not the scene.
  if (obj.IsWin) {
    // The callback captures copies of the reference and the payload, not `this`, so it stays
    // usable after the handler is destroyed.
    engine::Ref<FinishView> success = _success;
    wait->WaitRoutine(_delayOnWin, Action(wait, [success, obj] {
                        Request(EUIState::Win);
                        if (FinishView* view = success.get()) view->Show(obj.ShowPoints, obj.AmountOfPoints);
                      }));
  } else {
    wait->WaitRoutine(_delayOnLose, Action(wait, [] { Request(EUIState::Lose); }));
  }
}

}  // namespace Template
