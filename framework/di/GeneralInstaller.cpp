/*
 * Applies a component's declaration table to its fields and to the bus, keeping nothing between
 * calls.
 */
#include "framework/di/GeneralInstaller.h"

#include "framework/di/InjectedMono.h"
#include "framework/signals/SignalBus.h"

namespace Template {

void GeneralInstaller::Inject(InjectedMono& to, Candidates candidates) const {
  for (const InjectionPoint& p : to.Declarations().points) p.serve(to, candidates);
}

void GeneralInstaller::SubscribeSignals(SignalBus& bus, InjectedMono& to) const {
  for (const HandlerDeclaration& h : to.Declarations().handlers) bus.Sub(h.payload, &to, h.info);
}

// Walks the same static table as SubscribeSignals, so each removal names the payload, component
// and handler that were subscribed.
void GeneralInstaller::UnSubscribeSignals(SignalBus& bus, InjectedMono& to) const {
  for (const HandlerDeclaration& h : to.Declarations().handlers) bus.UnSub(h.payload, &to, h.info);
}

}  // namespace Template
