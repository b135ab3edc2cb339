/*
 * A static front for queries and settings that passes calls on to the Bullet world behind
 * PhysicsWorld::Get, so even reading gravity makes that world if there is none. A hit keeps only a
 * Ref to its collider; the transform and body are looked up from it when asked for.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

// The body is searched for at the time of this call, so it can differ from the one at the time of
// the ray if parents or bodies have changed since.
Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
  // Clears what an earlier query left in a reused hit, so a miss does not leave the old collider
  // in it.
  hit = RaycastHit{};
  return PhysicsWorld::Get().impl().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask) {
  return PhysicsWorld::Get().impl().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask) {
  std::vector<Ref<Collider>> out;
  PhysicsWorld::Get().impl().OverlapSphere(position, radius, layerMask, out);
  return out;
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().impl().gravity(); }
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Get().impl().SetGravity(gravity); }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Get().impl().autoSync; }
void Physics::SetAutoSyncTransforms(bool value) { PhysicsWorld::Get().impl().autoSync = value; }
void Physics::SyncTransforms() { PhysicsWorld::Get().impl().Sync(); }

}  // namespace engine
