#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<BulletWorld>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().Get<PhysicsWorld>(); }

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

}  // namespace engine
