#include "game/combat/Detector.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "game/combat/HealthController.h"
#include "game/combat/Soldier.h"
#include "game/combat/Spawner.h"
#include "game/models/SoldierAnimations.h"

namespace game {

void Detector::Initialize(Spawner* spawner) {
  _spawner.Reset(spawner);
  // Bound to this detector's life: a destroyed detector is skipped, never reached.
  if (spawner) spawner->OnEnemyDie.Add(this, &Detector::ResetEnemy);
}

void Detector::ResetEnemy(Soldier* obj) {
  if (!obj || Enemy.get() != obj) return;
  Enemy.Reset();
  update = true;
}

namespace {

float DistanceTo(const Soldier& s, engine::Vector3 origin) {
  HealthController* h = s.health.get();
  engine::Transform* aim = h ? h->ShotPosition() : nullptr;
  return aim ? engine::Vector3::Distance(aim->position(), origin) : engine::Mathf::Infinity;
}

}  // namespace

void Detector::Update() {
  if (update && !_unread) Scan();
}

// The scan below gives the result of the list-order rule at a fraction of its rays. With d* the
// one nearest distance (no other soldier at exactly d*), a ray towards that nearest soldier that
// sees it settles the scan: in list order every candidate before it is no nearer, so its ray is
// cast there too (or it is already the candidate), it wins, and no later soldier is nearer. Any
// other outcome plays the rule out in list order, reusing that one ray.
void Detector::Scan() {
  Spawner* watched = _spawner.get();
  if (!watched) {
    Enemy.Reset();
    return;
  }
  const std::vector<engine::Ref<Soldier>>& soldiers = watched->Soldiers();
  const engine::Vector3 origin = transform()->position();

  // Whom the ray from origin along `direction` sees: a living soldier of the watched side, by its
  // main collider. Cover, a soldier of the detector's own side or a body not yet cleared blocks it.
  auto cast = [&](engine::Vector3 direction) -> Soldier* {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, distance, _mask)) return nullptr;
    const engine::Collider* c = hit.collider.get();
    if (!c) return nullptr;
    for (const engine::Ref<Soldier>& other : soldiers)
      if (Soldier* o = other.get(); o && o->_colliders.get() == c) return o->IsAlive() ? o : nullptr;
    return nullptr;
  };
  auto towards = [&](engine::Vector3 p, float d) {
    return d > 0.00001f ? (p - origin) / d : engine::Vector3::zero();
  };

  // Every aim point and its distance, as the rule reads them; -1 for a soldier without one.
  _aims.clear();
  int nearest = -1;
  bool tie = false, unordered = false;
  for (const engine::Ref<Soldier>& ref : soldiers) {
    Soldier* s = ref.get();
    HealthController* h = s ? s->health.get() : nullptr;
    engine::Transform* aim = h ? h->ShotPosition() : nullptr;
    if (!aim) {
      _aims.push_back({engine::Vector3::zero(), -1.0f});
      continue;
    }
    const engine::Vector3 p = aim->position();
    const float d = engine::Vector3::Distance(p, origin);
    const int i = static_cast<int>(_aims.size());
    _aims.push_back({p, d});
    if (std::isnan(d)) {
      unordered = true;
    } else if (nearest < 0 || d < _aims[static_cast<size_t>(nearest)].distance) {
      nearest = i;
      tie = false;
    } else if (d == _aims[static_cast<size_t>(nearest)].distance) {
      tie = true;
    }
  }

  Soldier* seenByNearest = nullptr;
  if (nearest >= 0) {
    const Aim& a = _aims[static_cast<size_t>(nearest)];
    seenByNearest = cast(towards(a.point, a.distance));
    if (!tie && !unordered && seenByNearest == soldiers[static_cast<size_t>(nearest)].get()) {
      Enemy.Reset(seenByNearest);
      return;
    }
  }

  Soldier* candidate = nullptr;
  float candidateDistance = engine::Mathf::Infinity;  // DistanceTo(*candidate, origin)
  for (size_t i = 0; i < soldiers.size(); ++i) {
    const Aim& a = _aims[i];
    if (a.distance < 0.0f) continue;
    const float d = a.distance;
    // Whatever this ray hits could replace a living candidate only if d were nearer than it:
    // when it is not, the ray is not cast (the result is the same, at a fraction of the rays).
    if (candidate && candidate->IsAlive() && d >= candidateDistance) continue;
    Soldier* seen = static_cast<int>(i) == nearest ? seenByNearest : cast(towards(a.point, d));
    if (!seen) continue;
    // d is the distance of the soldier aimed at, even when another one was hit first.
    if (!candidate || !candidate->IsAlive() || d < candidateDistance) {
      candidate = seen;
      candidateDistance = DistanceTo(*seen, origin);
    }
  }
  Enemy.Reset(candidate);
}

void AnimatorHandler::Fire() { engine::Log::Info("puff"); }

void AnimatorHandler::OnAnimationEvent(const std::string& name) {
  if (name == kSoldierShotEvent) Fire();
}

}  // namespace game
