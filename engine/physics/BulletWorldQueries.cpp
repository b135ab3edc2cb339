// BulletWorld's raycast and overlap queries: Bullet's broad phase finds the objects whose boxes
// the ray or sphere crosses; WorldShape tests each of their colliders exactly.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {
// Rays with no length limit are cut here (metres) for the broad phase; scenes are far smaller.
constexpr float kUnlimitedRay = 1e6f;
// Relative widening of the broad-phase test, so shapes that just touch its limit are tested exactly.
constexpr float kSlack = 1e-4f;
}  // namespace

struct BulletWorld::RayQuery final : btBroadphaseRayCallback {
  BulletWorld* world = nullptr;
  Vector3 origin, direction;
  float maxDistance = 0.0f;
  LayerMask mask;
  int best = -1;
  float bestDistance = Mathf::Infinity;
  Vector3 bestNormal;

  bool process(const btBroadphaseProxy* proxy) override {
    world->TestObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject), *this);
    return true;
  }
};

struct BulletWorld::SphereQuery final : btBroadphaseAabbCallback {
  BulletWorld* world = nullptr;
  Vector3 center;
  float radius = 0.0f;
  LayerMask mask;
  std::vector<uint32_t> found;

  bool process(const btBroadphaseProxy* proxy) override {
    world->TestObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject), *this);
    return true;
  }
};

void BulletWorld::TestObject(const btCollisionObject& obj, RayQuery& q) {
  auto test = [&](uint32_t i) {
    ColliderSlot& s = _colliders[i];
    if (!q.mask.Contains(s.collider->gameObject()->layer())) return;
    float t;
    Vector3 n;
    if (!s.shape.Raycast(q.origin, q.direction, q.maxDistance, t, n)) return;
    if (t > q.bestDistance || (t == q.bestDistance && s.order > _colliders[static_cast<size_t>(q.best)].order)) return;
    if (IsGoingAway(s.collider)) return;
    q.best = static_cast<int>(i);
    q.bestDistance = t;
    q.bestNormal = n;
  };
  uint32_t index = static_cast<uint32_t>(obj.getUserIndex());
  if (obj.getUserIndex2() == kStaticObject) {
    test(index);
  } else {
    for (uint32_t i : _bodies[index].colliders) test(i);
  }
}

void BulletWorld::TestObject(const btCollisionObject& obj, SphereQuery& q) {
  auto test = [&](uint32_t i) {
    ColliderSlot& s = _colliders[i];
    if (!q.mask.Contains(s.collider->gameObject()->layer())) return;
    if (!s.shape.OverlapsSphere(q.center, q.radius) || IsGoingAway(s.collider)) return;
    q.found.push_back(i);
  };
  uint32_t index = static_cast<uint32_t>(obj.getUserIndex());
  if (obj.getUserIndex2() == kStaticObject) {
    test(index);
  } else {
    for (uint32_t i : _bodies[index].colliders) test(i);
  }
}

bool BulletWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit* hit) {
  float length = direction.magnitude();
  if (!(maxDistance > 0.0f) || !(length > 1e-12f) || !std::isfinite(length)) return false;
  EnsureSynced(false);

  RayQuery q;
  q.world = this;
  q.origin = origin;
  q.direction = direction / length;
  q.maxDistance = maxDistance;
  q.mask = mask;
  for (int i = 0; i < 3; ++i) {
    float d = q.direction[i];
    q.m_rayDirectionInverse[i] = d == 0.0f ? BT_LARGE_FLOAT : 1.0f / d;
    q.m_signs[i] = q.m_rayDirectionInverse[i] < 0.0f;
  }
  // The broad phase keeps only boxes entered strictly before its limit; a shape entered right at
  // maxDistance must still reach the exact test.
  float reach = std::min(maxDistance, kUnlimitedRay);
  q.m_lambda_max = reach + kSlack * (1.0f + reach);
  _broadphase->rayTest(ToBt(origin), ToBt(origin + q.direction * q.m_lambda_max), q);
  if (q.best < 0) return false;
  if (hit) {
    hit->collider = _colliders[static_cast<size_t>(q.best)].ref;
    hit->distance = q.bestDistance;
    hit->point = origin + q.direction * q.bestDistance;
    hit->normal = q.bestNormal;
  }
  return true;
}

void BulletWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Ref<Collider>>& out) {
  out.clear();
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return;
  EnsureSynced(false);
  SphereQuery q;
  q.world = this;
  q.center = center;
  q.radius = radius;
  q.mask = mask;
  float reach = radius + kSlack * (1.0f + radius);
  Vector3 r{reach, reach, reach};
  _broadphase->aabbTest(ToBt(center - r), ToBt(center + r), q);
  std::sort(q.found.begin(), q.found.end(),
            [&](uint32_t a, uint32_t b) { return _colliders[a].order < _colliders[b].order; });
  out.reserve(q.found.size());
  for (uint32_t i : q.found) out.push_back(_colliders[i].ref);
}

}  // namespace engine
