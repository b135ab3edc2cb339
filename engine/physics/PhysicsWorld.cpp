#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletWorld.h"

namespace engine {

namespace {
// The last world found and its engine: every query asks, and the engine's lookup by type is
// slower than the query itself. A world that dies forgets itself; an engine dies after its
// subsystems, so its address never matches a world it no longer has.
Engine* g_cachedEngine = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<BulletWorld>()) {}

PhysicsWorld::~PhysicsWorld() {
  if (g_cachedWorld == this) g_cachedEngine = nullptr, g_cachedWorld = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  Engine& engine = Engine::Current();
  if (&engine == g_cachedEngine) return *g_cachedWorld;
  PhysicsWorld& world = engine.Get<PhysicsWorld>();
  g_cachedEngine = &engine;
  g_cachedWorld = &world;
  return world;
}

PhysicsWorld* PhysicsWorld::Find() { return Engine::Exists() ? Engine::Current().Find<PhysicsWorld>() : nullptr; }

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) { _impl->Step(fixedDeltaTime); }

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
  (void)scene;
  _impl->Reset();
}

int PhysicsWorld::colliderCount() const { return _impl->colliderCount(); }
int PhysicsWorld::bodyCount() const { return _impl->bodyCount(); }
int PhysicsWorld::connectedJointCount() const { return _impl->connectedJointCount(); }

int PhysicsWorld::parkedBodyCount() const { return _impl->parkedBodyCount(); }
int PhysicsWorld::frozenBodyCount() const { return _impl->frozenBodyCount(); }
uint64_t PhysicsWorld::dynamicBodySteps() const { return _impl->dynamicBodySteps(); }

}  // namespace engine
