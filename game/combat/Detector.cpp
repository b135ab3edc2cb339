#include "game/combat/Detector.h"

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
  if (update) Scan();
}

void Detector::Scan() {
  Spawner* watched = _spawner.get();
  Soldier* candidate = nullptr;
  float candidateDistance = engine::Mathf::Infinity;  // DistanceTo(*candidate, origin)
  const engine::Vector3 origin = transform()->position();
  if (watched) {
    const std::vector<engine::Ref<Soldier>>& soldiers = watched->Soldiers();
    for (const engine::Ref<Soldier>& ref : soldiers) {
      Soldier* s = ref.get();
      HealthController* h = s ? s->health.get() : nullptr;
      engine::Transform* aim = h ? h->ShotPosition() : nullptr;
      if (!aim) continue;
      const engine::Vector3 p = aim->position();
      const float d = engine::Vector3::Distance(p, origin);
      // Whatever this ray hits could replace a living candidate only if d were nearer than it:
      // when it is not, the ray is not cast (the result is the same, at a fraction of the rays).
      if (candidate && candidate->IsAlive() && d >= candidateDistance) continue;
      const engine::Vector3 direction = d > 0.00001f ? (p - origin) / d : engine::Vector3::zero();
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(origin, direction, hit, distance, _mask)) continue;
      // Whom it hit: a living soldier of the watched side, by its main collider. Cover, a soldier
      // of the detector's own side or a body not yet cleared blocks the line.
      const engine::Collider* c = hit.collider.get();
      Soldier* seen = nullptr;
      for (const engine::Ref<Soldier>& other : soldiers)
        if (Soldier* o = other.get(); o && c && o->_colliders.get() == c) {
          seen = o;
          break;
        }
      if (!seen || !seen->IsAlive()) continue;
      // d is the distance of the soldier aimed at, even when another one was hit first.
      if (!candidate || !candidate->IsAlive() || d < candidateDistance) {
        candidate = seen;
        candidateDistance = DistanceTo(*seen, origin);
      }
    }
  }
  Enemy.Reset(candidate);
}

void AnimatorHandler::Fire() { engine::Log::Info("puff"); }

void AnimatorHandler::OnAnimationEvent(const std::string& name) {
  if (name == kSoldierShotEvent) Fire();
}

}  // namespace game
