#pragma once
// The framework's sample of the level flow: its canvas is hidden until the level starts
// (OnStartLevel: "Game Loop"), hidden again when it ends (FinishSignal: "Win" or "Lose"); two
// frames after its start it publishes an UpdateMoneyCount of 100, which it logs itself. OnWin and
// OnFail are for buttons: they publish the level's end.

#include "engine/routines/Routine.h"
#include "framework/di/Injected.h"
#include "framework/monetization/UpdateMoneyCount.h"
#include "framework/ui/FinishSignal.h"
#include "framework/ui/OnStartLevel.h"

namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui

namespace Template {

class Example : public Injected<Example> {
 public:
  static constexpr int kPoints = 20;

  static void Declare(Declarer<Example>& d);

  engine::Ref<engine::ui::Text> _text;  // scene data

  void OnWin();
  void OnFail();

  void UpadteView(UpdateMoneyCount data);
  void OnFinishLevel(FinishSignal obj);
  void OnStartLevel(Template::OnStartLevel signal);

 protected:
  void OnSyncStart() override;
  engine::Routine OnSyncLastCallRoutine() override;

 private:
  void ShowCanvas(bool shown);

  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace Template
