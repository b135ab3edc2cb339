#pragma once

#include "framework/di/Declarations.h"

namespace Template {

class InjectedMono;
class SignalBus;

// Performs injection and subscription from a component's declarations. No state.
class GeneralInstaller {
 public:
  // Serves every injection point of `to`, in the order of its table.
  void Inject(InjectedMono& to, Candidates candidates) const;
  // Sub (or UnSub) of every declared handler of `to`, in declaration order.
  void SubscribeSignals(SignalBus& bus, InjectedMono& to) const;
  void UnSubscribeSignals(SignalBus& bus, InjectedMono& to) const;
};

}  // namespace Template
