/*
 * Shows the level flow as signals: the button methods only publish a result, and the handlers
 * change the canvas and text when a signal arrives. The start hides the canvas, and a routine
 * later publishes a sample money count.
 */
#include "framework/ui/effects/Example.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextGraphic.h"

namespace Template {

void Example::Declare(Declarer<Example>& d) {
  d.GetChild<&Example::_canvas>();
  d.Sub<&Example::UpadteView>();
  d.Sub<&Example::OnFinishLevel>();
  d.Sub<&Example::OnStartLevel>();
}

void Example::ShowCanvas(bool shown) {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->gameObject()->SetActive(shown);
}

void Example::OnSyncStart() { ShowCanvas(false); }

engine::Routine Example::OnSyncLastCallRoutine() {
  co_await engine::WaitFrame{};
  engine::Log::Info("CallFromWaitRoutine1");
  co_await engine::WaitFrame{};
  engine::Log::Info("CallFromWaitRoutine2");
  // Looked up after both waits, so the signal is skipped if there is no bus by then.
  if (SignalBus* bus = _signalBus.get()) {
    UpdateMoneyCount count;
    count.Count = 100;
    bus->Fire(count);
  }
}

void Example::UpadteView(UpdateMoneyCount data) { engine::Log::Info(std::to_string(data.Count)); }

// The parameter type needs its namespace, because inside the class the plain name means this
// method.
void Example::OnStartLevel(Template::OnStartLevel) {
  ShowCanvas(true);
  if (engine::ui::Text* t = _text.get()) t->SetText("Game Loop");
}

void Example::OnFinishLevel(FinishSignal obj) {
  ShowCanvas(false);
  if (engine::ui::Text* t = _text.get()) t->SetText(obj.IsWin ? "Win" : "Lose");
}

void Example::OnWin() {
  FinishSignal s;
  s.IsWin = true;
  s.AmountOfPoints = kPoints;
  s.ShowPoints = true;
  if (SignalBus* bus = _signalBus.get()) bus->Fire(s);
}

// Carries the same points as a win but with ShowPoints off; the text depends on IsWin alone.
void Example::OnFail() {
  FinishSignal s;
  s.IsWin = false;
  s.AmountOfPoints = kPoints;
  s.ShowPoints = false;
  if (SignalBus* bus = _signalBus.get()) bus->Fire(s);
}

}  // namespace Template
