#pragma once

#include "framework/di/Injected.h"
#include "framework/samples/InputSignalData.h"

namespace Template {

// The signal sample's receiver: moves its own object by the keys of every InputSignalData.
class PlayerSignalController : public Injected<PlayerSignalController> {
 public:
  static void Declare(Declarer<PlayerSignalController>& d) { d.Sub<&PlayerSignalController::OnInputData>(); }

  void OnInputData(InputSignalData data);
};

}  // namespace Template
