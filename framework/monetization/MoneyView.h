#pragma once

#include "framework/di/Injected.h"
#include "framework/ui/FinishSignal.h"
#include "framework/ui/OnStartLevel.h"

namespace Template {

// A panel shown while a level runs: hidden at its start, shown by the start menu's
// OnStartLevel, hidden again by any FinishSignal.
class MoneyView : public Injected<MoneyView> {
 public:
  static void Declare(Declarer<MoneyView>& d) {
    d.Sub<&MoneyView::OnFinishLevel>();
    d.Sub<&MoneyView::OnStart>();
  }

  engine::Ref<engine::GameObject> _root;  // scene data; not read

  void OnFinishLevel(FinishSignal signal);
  void OnStart(OnStartLevel signal);

 protected:
  void OnSyncStart() override;
};

}  // namespace Template
