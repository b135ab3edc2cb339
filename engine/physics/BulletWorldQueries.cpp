// BulletWorld's raycast and overlap queries: Bullet's broad phase finds the objects whose boxes
// the ray or sphere crosses; WorldShape tests each of their colliders exactly. A ray whose mask
// holds only a few colliders (a soldier's eyes: the other side and cover) skips the broad phase
// and the world's sync: it tests each of them exactly, placed as its transform stands now, which
// is what the sync would have given them, those whose boxes it enters nearest first and no more
// once the rest lie beyond the hit found. The nearest hit wins, ties to the older collider, so
// the order of the tests does not matter and both ways find the same hit.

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
// Up to this many colliders in a ray's mask, the ray tests them all rather than the broad phase.
constexpr size_t kFewCandidates = 64;
// Relative margin by which a collider's least possible entry must lie beyond the best hit before
// a few-colliders ray leaves its exact test out.
constexpr float kOrderMargin = 1e-3f;
constexpr uint32_t kNoCollider = ~0u;

float BoundingRadius(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return s.halfExtents.magnitude();
    case ShapeKind::Sphere:
      return s.radius;
    case ShapeKind::Capsule:
      return s.radius + std::max((s.segmentA - s.center).magnitude(), (s.segmentB - s.center).magnitude());
  }
  return Mathf::Infinity;
}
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

void BulletWorld::TestCollider(uint32_t i, const WorldShape& shape, RayQuery& q) {
  const ColliderSlot& s = _colliders[i];
  if (!q.mask.Contains(s.collider->gameObject()->layer())) return;
  float t;
  Vector3 n;
  if (!shape.Raycast(q.origin, q.direction, q.maxDistance, t, n)) return;
  if (t > q.bestDistance || (t == q.bestDistance && s.order > _colliders[static_cast<size_t>(q.best)].order)) return;
  if (IsGoingAway(s.collider)) return;
  q.best = static_cast<int>(i);
  q.bestDistance = t;
  q.bestNormal = n;
}

void BulletWorld::TestObject(const btCollisionObject& obj, RayQuery& q) {
  uint32_t index = static_cast<uint32_t>(obj.getUserIndex());
  if (obj.getUserIndex2() == kStaticObject) {
    TestCollider(index, _colliders[index].shape, q);
  } else {
    for (uint32_t i : _bodies[index].colliders) TestCollider(i, _colliders[i].shape, q);
  }
}

void BulletWorld::RefreshLayers() {
  ++_queryStamp;
  _layersDirty = false;
  _layerEpoch = GameObject::layerEpoch();
  for (auto& list : _byLayer) list.clear();
  for (uint32_t i = 0; i < _colliders.size(); ++i) {
    const ColliderSlot& s = _colliders[i];
    if (s.serial && s.attached) _byLayer[s.collider->gameObject()->layer()].push_back(i);
  }
}

const WorldShape& BulletWorld::CurrentShape(ColliderSlot& s, float& radius) {
  Bounds bounds;
  return CurrentShape(s, radius, bounds);
}

const WorldShape& BulletWorld::CurrentShape(ColliderSlot& s, float& radius, Bounds& bounds) {
  const Transform* t = s.collider->transform();
  const uint64_t version = t->worldVersion();
  if (!s.queryValid || s.queryVersion != version) {
    // As the sync places it (UpdateGeometry), without touching what the sync keeps.
    const Matrix4x4& m = t->localToWorldMatrix();
    const Vector3 ls = t->lossyScale();
    const Vector3 scale{std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
    s.queryShape = s.collider->MakeWorldShape(m.MultiplyPoint3x4(s.collider->_center), t->rotation(), scale);
    s.queryRadius = BoundingRadius(s.queryShape);
    s.queryBounds = s.queryShape.bounds();
    s.queryVersion = version;
    s.queryValid = true;
  }
  radius = s.queryRadius;
  bounds = s.queryBounds;
  return s.queryShape;
}

// Whether the ray comes near enough a sphere that holds a shape to hit the shape. Widened a
// little, so a shape the ray only grazes still gets the exact test.
bool BulletWorld::Reaches(const RayQuery& q, Vector3 center, float radius) {
  const Vector3 toCenter = center - q.origin;
  const float along = std::clamp(Vector3::Dot(toCenter, q.direction), 0.0f, q.maxDistance);
  const float reach = radius * (1.0f + kSlack) + kSlack;
  return (toCenter - q.direction * along).sqrMagnitude() <= reach * reach;
}

bool BulletWorld::RaycastFew(RayQuery& q) {
  if (!autoSync) return false;
  if (_attachDirty || _hierarchyEpoch != Transform::hierarchyEpoch()) RefreshAttachments();
  if (_layersDirty || _layerEpoch != GameObject::layerEpoch()) RefreshLayers();
  CandidateSet* set = nullptr;
  for (auto& c : _candidateSets)
    if (c.mask == q.mask.value && c.stamp == _queryStamp) set = &c;
  if (!set) {
    // Counted once per filing: a mask with many colliders goes to the broad phase.
    size_t count = 0;
    for (int layer = 0; layer < 32; ++layer)
      if (q.mask.Contains(layer) && (count += _byLayer[layer].size()) > kFewCandidates) return false;
  }
  if (!set) {
    for (auto& c : _candidateSets)
      if (c.mask == q.mask.value && c.stamp != ~0ull) set = &c;
  }
  if (!set) {
    set = &_candidateSets[_nextCandidateSet++ % 4];
    set->mask = q.mask.value;
    set->stamp = ~0ull;
  }
  // Something moved: the set stands as long as none of its own colliders did (each one's
  // placement is cached by its transform's world version).
  auto stillPlaced = [&] {
    for (uint32_t i : set->index) {
      if (i == kNoCollider) continue;
      const ColliderSlot& c = _colliders[i];
      if (!c.queryValid || c.queryVersion != c.collider->transform()->worldVersion()) return false;
    }
    return true;
  };
  if (set->stamp == _queryStamp && set->poseEpoch != Transform::poseEpoch() && stillPlaced())
    set->poseEpoch = Transform::poseEpoch();
  if (set->poseEpoch != Transform::poseEpoch() || set->stamp != _queryStamp) {
    set->poseEpoch = Transform::poseEpoch();
    set->stamp = _queryStamp;
    for (int k = 0; k < 3; ++k) {
      set->lo[k].clear();
      set->hi[k].clear();
    }
    set->index.clear();
    auto add = [&](Vector3 lo, Vector3 hi, uint32_t index) {
      for (int k = 0; k < 3; ++k) {
        set->lo[k].push_back(lo[k]);
        set->hi[k].push_back(hi[k]);
      }
      set->index.push_back(index);
    };
    for (int layer = 0; layer < 32; ++layer) {
      if (!q.mask.Contains(layer)) continue;
      for (uint32_t i : _byLayer[layer]) {
        float radius;
        Bounds b;
        CurrentShape(_colliders[i], radius, b);
        const Vector3 widened = b.extents * (1.0f + kSlack) + Vector3{kSlack, kSlack, kSlack};
        add(b.center - widened, b.center + widened, i);
      }
    }
    const float inf = Mathf::Infinity;
    while (set->index.size() % kCandidateRun != 0) add({inf, inf, inf}, {-inf, -inf, -inf}, kNoCollider);
  }
  const size_t n = set->index.size();
  if (n > kFewCandidates + kCandidateRun) return false;  // filed when the mask held no more
  // The colliders whose boxes the ray enters, with the distance along it at which it does;
  // tested nearest first, and no further once what is left cannot come before the hit found
  // (the winner is the least distance, ties to the older collider, whatever the order of the
  // tests).
  struct Near {
    float low;
    uint32_t index;
  };
  Near near[kFewCandidates + kCandidateRun];
  size_t count = 0;
  const auto collect = [&](size_t i, float enter) {
    if (set->index[i] != kNoCollider) near[count++] = {enter, set->index[i]};
  };
  bool parallel = false;
  for (int k = 0; k < 3; ++k) parallel = parallel || std::fabs(q.direction[k]) < 1e-12f;
  if (!parallel) {
    // The slabs of a run of boxes at once: no branch, so the compiler can test lanes together.
    const float o[3] = {q.origin.x, q.origin.y, q.origin.z};
    const float inv[3] = {1.0f / q.direction.x, 1.0f / q.direction.y, 1.0f / q.direction.z};
    for (size_t run = 0; run < n; run += kCandidateRun) {
      float enter[kCandidateRun], leave[kCandidateRun];
      for (size_t j = 0; j < kCandidateRun; ++j) {
        enter[j] = 0.0f;
        leave[j] = q.maxDistance;
      }
      for (int k = 0; k < 3; ++k) {
        const float* lo = set->lo[k].data() + run;
        const float* hi = set->hi[k].data() + run;
        for (size_t j = 0; j < kCandidateRun; ++j) {
          const float t1 = (lo[j] - o[k]) * inv[k], t2 = (hi[j] - o[k]) * inv[k];
          enter[j] = std::max(enter[j], std::min(t1, t2));
          leave[j] = std::min(leave[j], std::max(t1, t2));
        }
      }
      for (size_t j = 0; j < kCandidateRun; ++j)
        if (enter[j] <= leave[j]) collect(run + j, enter[j]);
    }
  } else {
    // Along an axis the ray does not cross, its origin must lie within the box's extent.
    for (size_t i = 0; i < n; ++i) {
      float enter = 0.0f, leave = q.maxDistance;
      for (int k = 0; k < 3 && enter <= leave; ++k) {
        const float lo = set->lo[k][i], hi = set->hi[k][i];
        if (std::fabs(q.direction[k]) < 1e-12f) {
          if (q.origin[k] < lo || q.origin[k] > hi) leave = -1.0f;
          continue;
        }
        float t1 = (lo - q.origin[k]) / q.direction[k], t2 = (hi - q.origin[k]) / q.direction[k];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
      }
      if (enter <= leave) collect(i, enter);
    }
  }
  std::sort(near, near + count, [](const Near& a, const Near& b) { return a.low < b.low; });
  for (size_t i = 0; i < count; ++i) {
    // The margin is far above the rounding of either figure, so a collider left out could only
    // have been hit further than the best, never at its distance.
    if (near[i].low > q.bestDistance + kOrderMargin * (1.0f + q.bestDistance)) break;
    TestCollider(near[i].index, _colliders[near[i].index].queryShape, q);
  }
  return true;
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

  RayQuery q;
  q.world = this;
  q.origin = origin;
  q.direction = direction / length;
  q.maxDistance = maxDistance;
  q.mask = mask;
  if (RaycastFew(q)) return Report(q, hit);
  EnsureSynced(false);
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
  ForParkedIn(mask, [&](uint32_t i) {
    float radius;
    const WorldShape& shape = CurrentShape(_colliders[i], radius);
    if (Reaches(q, shape.center, radius)) TestCollider(i, shape, q);
  });
  return Report(q, hit);
}

bool BulletWorld::Report(const RayQuery& q, RaycastHit* hit) const {
  if (q.best < 0) return false;
  if (hit) {
    hit->collider = _colliders[static_cast<size_t>(q.best)].ref;
    hit->distance = q.bestDistance;
    hit->point = q.origin + q.direction * q.bestDistance;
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
  ForParkedIn(mask, [&](uint32_t i) {
    float bound;
    const WorldShape& shape = CurrentShape(_colliders[i], bound);
    if ((shape.center - center).magnitude() > bound + reach) return;
    if (shape.OverlapsSphere(center, radius) && !IsGoingAway(_colliders[i].collider)) q.found.push_back(i);
  });
  std::sort(q.found.begin(), q.found.end(),
            [&](uint32_t a, uint32_t b) { return _colliders[a].order < _colliders[b].order; });
  out.reserve(q.found.size());
  for (uint32_t i : q.found) out.push_back(_colliders[i].ref);
}

}  // namespace engine
