#include "framework/di/MonoDI.h"

#include <string>
#include <typeindex>
#include <unordered_set>

#include <boost/core/demangle.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "framework/di/IInitSystem.h"
#include "framework/di/InjectedMono.h"
#include "framework/di/SceneObjectUtils.h"
#include "framework/di/SingleMono.h"

namespace Template {

engine::Ref<MonoDI> MonoDI::_instance;

namespace {

std::string ClassName(const std::type_info& type) { return boost::core::demangle(type.name()); }

// A class that derives from an injected component without Injected<Self, Base> walks its base's
// table: its own points and handlers would be missed without a word. Said once per class.
void CheckDeclared(const InjectedMono& comp) {
  const std::type_info& actual = typeid(comp);
  const std::type_info* declared = comp.Declarations().type;
  if (declared && *declared == actual) return;
  static std::unordered_set<std::type_index> reported;
  if (!reported.insert(std::type_index(actual)).second) return;
  engine::Log::Error("'" + ClassName(actual) + "' derives from '" + (declared ? ClassName(*declared) : "?") +
                     "' without Template::Injected<" + ClassName(actual) + ", " +
                     (declared ? ClassName(*declared) : "Base") +
                     ">: its own injection points and signal handlers are not declared");
}

}  // namespace

MonoDI::~MonoDI() = default;

MonoDI* MonoDI::Instance() {
  if (MonoDI* current = _instance.get()) return current;
  if (!engine::SceneManager::HasActiveScene()) return nullptr;
  MonoDI* found = engine::SceneManager::GetActiveScene().FindObjectOfType<MonoDI>(false);
  _instance.Reset(found);
  if (!found || found->_initialised) return found;
  engine::Ref<MonoDI> container(found);
  found->Init();
  // Components woken by a service's OnInit waited for the full candidate list; they are started
  // before this first request returns, whoever made it, so none waits for a later wake.
  if (container && !found->_isInjecting) found->RunQueue(nullptr);
  return container.get();
}

void MonoDI::Init() {
  _initialised = true;
  // Components woken by a service's OnInit wait until the candidate list is complete.
  _isInjecting = true;

  bool singletonOnSystemObject = false;
  gameObject()->ForEachInHierarchy(
      [&](engine::GameObject& go) {
        for (engine::Component* c : go.components()) {
          if (!c->IsBehaviour()) continue;
          _toInject.emplace_back(c);
          singletonOnSystemObject = singletonOnSystemObject || dynamic_cast<SingleMono*>(c) != nullptr;
        }
      },
      false);
  if (singletonOnSystemObject) {
    engine::Log::Error("A scene singleton (SingleMono) sits on the system object '" + gameObject()->name() +
                       "': do not put a SingleMono on the system object's template; use a plain component there");
  }

  for (SingleMono* single : SceneObjectUtils::Find<SingleMono>()) _toInject.emplace_back(single);

  engine::Ref<MonoDI> self(this);
  for (engine::Component* c : gameObject()->components()) {
    auto* system = dynamic_cast<IInitSystem*>(c);
    if (!system) continue;
    try {
      system->OnInit();
    } catch (...) {
      engine::Log::Exception(std::current_exception(), "OnInit of a service on '" + gameObject()->name() + "' failed");
    }
    if (!self) return;
  }

  _toInject.emplace_back(&_signal);
  _isInjecting = false;
}

void MonoDI::FixDependencies(InjectedMono* comp) {
  if (!comp) return;
  if (_isInjecting) {
    _waitForInject.emplace_back(comp);
    return;
  }
  RunQueue(comp);
}

void MonoDI::RunQueue(InjectedMono* comp) {
  engine::Ref<MonoDI> self(this);
  engine::Ref<InjectedMono> next(comp);
  while (true) {
    if (InjectedMono* c = next.get()) {
      _isInjecting = true;
      InjectAndStart(*c);
      // The container's object may have gone with a hook; then nothing of it may be touched.
      if (!self) return;
      _isInjecting = false;
    }
    if (_waitForInject.empty()) return;
    next = _waitForInject.front();
    _waitForInject.pop_front();
  }
}

void MonoDI::InjectAndStart(InjectedMono& comp) {
  CheckDeclared(comp);
  engine::Ref<InjectedMono> alive(&comp);
  engine::Ref<MonoDI> self(this);
  comp._container = self;
  const char* step = "injection";
  try {
    _generalInstaller.Inject(comp, _toInject);
    step = "subscription";
    _generalInstaller.SubscribeSignals(_signal, comp);
    step = "OnSyncStart";
    comp.OnSyncStart();
    // A hook may destroy its own component, or the container's object, at once.
    if (!alive || !self) return;
    step = "OnSyncAfterStart";
    comp.OnSyncStartInternal();
  } catch (...) {
    std::string who = alive ? "'" + comp.name() + "' (" + ClassName(typeid(comp)) + ")" : "a destroyed component";
    engine::Log::Exception(std::current_exception(),
                           std::string(step) + " of " + who + " failed; its remaining start hooks are skipped");
  }
}

void MonoDI::ClearObject(InjectedMono* comp) {
  if (comp) _generalInstaller.UnSubscribeSignals(_signal, *comp);
}

void MonoDI::ClearAll() { _signal.Clear(); }

}  // namespace Template
