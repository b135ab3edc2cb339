#pragma once
// The scene's dependency container, a component on the scene's system object. It is found and
// initialised lazily, on the first Instance() request in a scene (in practice the wake of the
// scene's first injected component).
//
// Init, once: the candidate list `_toInject` gets every behaviour component of the system object
// and its active descendants (hierarchy order; the container and the services included), then
// every active scene singleton (SceneObjectUtils::Find<SingleMono>()), then the container's
// bus; the system object's IInitSystem services are initialised in between. The list is not
// changed again; its entries are weak, so a candidate destroyed later is never handed out.
//
// Injection of one component, by marker (a match for Get, GetChild and Find is the class or a
// subclass, or an implemented interface):
//   In        the first live candidate that is exactly of the target class or implements the
//             target interface (IsInterface.h); no match leaves the field as it was. Array and
//             list points never match.
//   Get       one: the first match on the component's own object; array: all of them
//   GetChild  one: the first match on the object or any descendant, inactive ones included;
//             array: all on the object and its active descendants
//   Find      one: the first match on an active object of the scene; array: all of them
//   (nothing found sets one to empty and an array to an empty array; the list form logs
//   "No support for list" (Get, Find) or "Not support for list" (GetChild) and is left)
// then every `Sub` handler is subscribed to the bus, and the start hooks run (InjectedMono.h).
//
// One component is injected and started at a time: a component that wakes meanwhile (made in
// another's hook) waits in `_waitForInject` and follows, in order of arrival, before the
// outermost wake step returns. Components woken by a service's OnInit wait for the complete
// candidate list and are started before the first Instance() request returns, ahead of the
// component whose wake made that request. A failing hook is logged with its stack trace; that
// component's remaining hooks are skipped and the next component goes on.

#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "framework/di/GeneralInstaller.h"
#include "framework/di/InjectionCandidate.h"
#include "framework/signals/SignalBus.h"

namespace Template {

class InjectedMono;

class MonoDI : public engine::Behaviour {
 public:
  MonoDI() = default;
  ~MonoDI() override;

  // The scene's container: the stored one while its object lives, else the first active MonoDI
  // of the loaded scenes (initialised on being found), else null.
  static MonoDI* Instance();
  // Forgets the stored container, as at process start.
  static void ResetProcessState() { _instance.Reset(); }

  // Injects, subscribes and starts `comp`, or queues it while another component is being started.
  void FixDependencies(InjectedMono* comp);
  // Removes the component's handlers from the bus.
  void ClearObject(InjectedMono* comp);
  // Empties the bus.
  void ClearAll();

  SignalBus& signalBus() { return _signal; }
  // The `In` candidates, in order (for diagnostics and tests).
  const std::vector<InjectionCandidate>& candidates() const { return _toInject; }
  bool IsInjecting() const { return _isInjecting; }

 private:
  void Init();
  // Starts `comp` (if any), then every queued component in order of arrival.
  void RunQueue(InjectedMono* comp);
  void InjectAndStart(InjectedMono& comp);

  static engine::Ref<MonoDI> _instance;

  std::vector<InjectionCandidate> _toInject;
  GeneralInstaller _generalInstaller;
  SignalBus _signal;
  bool _isInjecting = false;
  bool _initialised = false;
  std::deque<engine::Ref<InjectedMono>> _waitForInject;
};

}  // namespace Template
