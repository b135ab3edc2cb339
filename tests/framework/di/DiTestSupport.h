/*
 * Provides the event log, sample services and system-object builder for tests of the container.
 * InitService writes its name to g_events through Note when it is initialised. That list lasts for
 * the whole process, so a test that compares it has to clear it first. MakeSystem returns the
 * object so that a test can go on adding to it.
 */
#pragma once
// Small components shared by the container's tests.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "framework/di/IInitSystem.h"
#include "framework/di/Injected.h"
#include "framework/di/MonoDI.h"
#include "framework/di/SingleMono.h"
#include "framework/signals/ISignal.h"

namespace ditest {

inline std::vector<std::string> g_events;
inline void Note(std::string e) { g_events.push_back(std::move(e)); }

struct Ping : Template::ISignal {
  int value = 0;
};

class IService {
 public:
  virtual ~IService() = default;
  virtual std::string Id() const = 0;
};

// Services on the system object: plain behaviours.
class ServiceA : public engine::Behaviour, public IService {
 public:
  std::string id = "A";
  std::string Id() const override { return id; }
};
class ServiceB : public engine::Behaviour, public IService {
 public:
  std::string Id() const override { return "B"; }
};
class BaseService : public engine::Behaviour {};
class DerivedService : public BaseService {};

class InitService : public engine::Behaviour, public Template::IInitSystem {
 public:
  void OnInit() override { Note("init " + name()); }
};

class Single : public Template::Injected<Single, Template::SingleMono>, public IService {
 public:
  std::string Id() const override { return "single"; }
};

// Builds the usual system object: a container first, then the given services.
template <class... Services>
engine::GameObject* MakeSystem(engine::Scene& scene, const std::string& name = "System") {
  engine::GameObject* system = scene.CreateGameObject(name);
  // The fold after this line runs left to right, so MakeSystem<ServiceA, ServiceB>(scene) adds
  // ServiceA before ServiceB. An empty pack leaves the container alone.
  system->AddComponent<Template::MonoDI>();
  (system->AddComponent<Services>(), ...);
  return system;
}

}  // namespace ditest
