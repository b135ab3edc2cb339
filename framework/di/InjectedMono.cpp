/*
 * Ties a component's wake and destruction to the scene's container, which calls back into
 * OnSyncStartInternal once OnSyncStart has returned.
 */
#include "framework/di/InjectedMono.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "framework/di/MonoDI.h"

namespace Template {

void InjectedMono::Declare(Declarer<InjectedMono>& d) { d.In<&InjectedMono::_signalBus>(); }

const ClassDeclarations& InjectedMono::Table() {
  // The null base ends the chain of tables that Injected builds, and _signalBus reaches every
  // derived table from here.
  static const ClassDeclarations table = BuildDeclarations<InjectedMono>(&InjectedMono::Declare, nullptr);
  return table;
}

void InjectedMono::Awake() {
  if (MonoDI* container = MonoDI::Instance()) {
    container->FixDependencies(this);
    return;
  }
  engine::Log::Warning("'" + name() + "' woke in a scene without a MonoDI: it is not injected and its start hooks do not run");
}

void InjectedMono::OnDestroy() {
  // Only the container that injected this component has its handlers; if that container is gone,
  // so is its bus.
  if (MonoDI* container = _container.get()) container->ClearObject(this);
}

engine::Routine InjectedMono::OnSyncLastCallRoutine() { co_await engine::WaitFrame{}; }

void InjectedMono::OnSyncStartInternal() {
  // OnSyncAfterStart may destroy this component, so the weak handle is tested before gameObject()
  // is touched.
  engine::Ref<InjectedMono> alive(this);
  OnSyncAfterStart();
  if (alive && gameObject()->activeInHierarchy()) StartRoutine(OnSyncLastCallRoutine());
}

}  // namespace Template
