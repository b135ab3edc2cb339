#pragma once
// The base of the system's components. Its wake step hands the component to the scene's
// container (MonoDI), which fills its marked fields, subscribes its marked handlers to the
// scene's bus and then runs its start hooks, in this order:
//   OnSyncStart, OnSyncAfterStart, then the routine OnSyncLastCallRoutine (if the object is
//   still active in the hierarchy; it runs at once up to its first wait).
// Subclasses override the hooks, never the wake step (it is final), and derive through
// Template::Injected<Self, Base> so that their declarations are found (Declarations.h).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "framework/di/Declarations.h"
#include "framework/signals/SignalBus.h"

namespace Template {

class MonoDI;

class InjectedMono : public engine::Behaviour {
 public:
  static void Declare(Declarer<InjectedMono>& d);
  // This class's own table; Injected<Self, Base> gives every subclass its own.
  static const ClassDeclarations& Table();
  // The table of the object's class, which the container walks.
  virtual const ClassDeclarations& Declarations() const { return Table(); }

 protected:
  InjectedMono() = default;

  // Wake step: asks MonoDI::Instance() to fix this component's dependencies.
  void Awake() final;
  // Removes this component's handlers from its container's bus. An override must call it, or the
  // handlers stay on the bus (where they are skipped once this component is destroyed).
  void OnDestroy() override;

  // After the fields and handlers are in place.
  virtual void OnSyncStart() {}
  // Right after OnSyncStart.
  virtual void OnSyncAfterStart() {}
  // Started after OnSyncAfterStart if the object is active in the hierarchy. By default it waits
  // one frame and ends; override it to act after the start.
  virtual engine::Routine OnSyncLastCallRoutine();

  // The scene's bus; filled for every injected component.
  engine::Ref<SignalBus> _signalBus;

 private:
  friend class MonoDI;
  // OnSyncAfterStart, then the last-call routine if the object is active in the hierarchy.
  void OnSyncStartInternal();

  // The container that injected this component: its bus holds this component's handlers.
  engine::Ref<MonoDI> _container;
};

}  // namespace Template
