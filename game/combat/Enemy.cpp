#include "game/combat/Enemy.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Detector.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/RigController.h"
#include "game/combat/WayPoint.h"
#include "game/combat/items/Item.h"
#include "game/models/SoldierAnimations.h"
#include "game/ui/MoneyFeedback.h"
#include "game/ui/SoundManager.h"

namespace game {

namespace P = SoldierParameters;
using Template::EUIState;
using Template::UIConteroller;

void Enemy::StopMovementSound() {
  if (engine::AudioSource* s = source.get()) s->Stop();
}

void Enemy::Initialize(Item* item, int index, DefenderSpawner* spawner) {
  _newSpawner.Reset(spawner);
  if (item) {
    item->gameObject()->SetActive(true);
    item->SetTarget(hand.get());
  }
  if (RigController* r = rigController.get()) {
    r->UpdateHandSetUp(index);
    r->SetSecondConstraint(1);
  }
  // One arrival cycle runs at a time; a SetTarget that follows replaces this one with its own.
  StopRoutine(_arrival);
  _arrival = StartRoutine(UpdateData(true));
}

void Enemy::SetTarget(WayPoint* next) {
  // The waypoint already held is busy too, so sending an enemy to where it stands changes nothing.
  if (!next || next->isBuisy) return;
  if (Detector* d = _detector.get()) {
    d->update = false;
    d->Enemy.Reset();
  }
  WayPoint* held = target.get();
  if (held && held != next) {
    // The left waypoint stays busy during the walk and is freed on arrival. Clearing _isStopped
    // keeps the spawner from redirecting an enemy that is already on its way.
    oldTarget.Reset(held);
    _isStopped = false;
    if (RigController* r = rigController.get()) r->SetRig(0);
    StopRoutine(CoroutineShootChecker);
    SetBool(P::Aim, false);
  }
  if (engine::NavAgent* a = _agent.get()) a->SetIsStopped(false);
  if (engine::AudioSource* s = source.get(); s && SoundManager::IsSound()) s->Play();
  SetBool(P::Run, true);
  SetTrigger(P::Stand);
  target.Reset(next);
  next->isBuisy = true;
  if (engine::NavAgent* a = _agent.get()) a->SetDestination(next->transform()->position());
  // A new walk starts the cycle at its wait for arrival: the pending announcement of the old
  // one would mark a walking enemy as at cover.
  StopRoutine(_arrival);
  _arrival = StartRoutine(UpdateData(false));
}

// Arrived means within stopping distance and no longer moving along a path. A stopped agent
// reports false, which holds the arrival cycle at its wait while the enemy sits in cover, until
// SetTarget releases the agent.
bool Enemy::PathComplete() const {
  const engine::NavAgent* a = _agent.get();
  if (!a) return false;
  if (engine::Vector3::Distance(a->destination(), transform()->position()) > a->stoppingDistance()) return false;
  if (a->hasPath() && a->velocity().sqrMagnitude() != 0.0f) return false;
  return !a->isStopped();
}

engine::Routine Enemy::UpdateData(bool pickTarget) {
  if (pickTarget)
    if (DefenderSpawner* d = _newSpawner.get()) CurrentTarget.Reset(d->GetRandom());
  // A walk that gains no ground for kStallSeconds ends where it stands: two agents jammed in a
  // gap between covers (or one pushed off its point by a neighbour) would otherwise walk on the
  // spot for good, never aiming, and the level could be neither won nor lost. An enemy at cover
  // (its agent stopped) is not walking and waits for SetTarget as before.
  engine::Vector3 windowFrom = transform()->position();
  double windowAt = engine::Time::timeAsDouble();
  auto arrived = [this, &windowFrom, &windowAt] {
    const engine::NavAgent* a = _agent.get();
    // A stopped agent's path is never complete: the test is left out for an enemy at cover.
    if (!(a && a->isStopped()) && PathComplete()) return true;
    const engine::Vector3 here = transform()->position();
    const double now = engine::Time::timeAsDouble();
    if (!a || a->isStopped() || engine::Vector3::Distance(here, windowFrom) >= kStallDistance) {
      windowFrom = here;
      windowAt = now;
      return false;
    }
    return now - windowAt >= kStallSeconds;
  };
  for (;;) {
    co_await engine::WaitUntil{arrived};
    if (Detector* d = _detector.get()) d->update = true;
    co_await engine::WaitFrame{};
    if (WayPoint* left = oldTarget.get()) {
      engine::Log::Info(left->gameObject()->name() + " become free");
      left->isBuisy = false;
      // Freed once: a later death must not free it again under another enemy.
      oldTarget.Reset();
      WayPoint::RaiseOnBecameFree(left, this);
    }
    AimToTarget();
    co_await engine::WaitSeconds{10.0f};
    _isStopped = true;
    StopMovementSound();
    WayPoint::RaiseOnBecameFree(target.get(), nullptr);
  }
}

void Enemy::AimToTarget() {
  if (UIConteroller::CurrentState() == EUIState::Lose) return;
  if (engine::NavAgent* a = _agent.get()) a->SetIsStopped(true);
  SetBool(P::Run, false);
  ResetTrigger(P::Stand);
  SetTrigger(P::Sit);
  SetBool(P::Aim, true);
  _isStopped = true;
  StopMovementSound();
  // A shooting routine left from an earlier stop would otherwise run beside the new one.
  StopRoutine(CoroutineShootChecker);
  CoroutineShootChecker = StartRoutine(ShootChecker());
  DefenderSpawner* defenders = _newSpawner.get();
  CurrentTarget.Reset(defenders ? defenders->GetRandom() : nullptr);
  Soldier* aimed = CurrentTarget.get();
  if (!aimed) return;
  HealthController* h = aimed->health.get();
  engine::Transform* shotAt = h ? h->ShotPosition() : nullptr;
  if (!shotAt) return;
  float size = 0.0f;
  const engine::Quaternion end = Defender::TurnTowards(shotAt->position() - transform()->position(),
                                                       transform()->rotation(), transform()->forward(), size);
  _turn.Kill();
  engine::Ref<Enemy> self(this);
  // The turn lasts 0.3 s per unit of turn size: facing straight away from the target gives size 2
  // and 0.6 s, a right angle about 1.41 and 0.42 s. The callback goes through a Ref, since the
  // enemy may be gone by the time the turn ends.
  _turn = engine::Tweens::RotateQuaternion(transform(), end, 0.3f * size).OnComplete([self] {
    Enemy* e = self.get();
    if (!e) return;
    if (RigController* r = e->rigController.get()) {
      r->SetSecondConstraint(1);
      r->SetRig(1);
    }
    if (Detector* d = e->_detector.get()) d->update = true;
  });
  if (RigController* r = rigController.get()) r->curretnTraget.Reset(shotAt);
}

engine::Routine Enemy::ShootChecker() {
  for (;;) {
    Detector* d = _detector.get();
    if (d && d->Enemy) {
      DefenderSpawner* defenders = _newSpawner.get();
      CurrentTarget.Reset(defenders ? defenders->GetRandom() : nullptr);
      CanShoot(CurrentTarget.get());
      auto targetGone = [this] { return !CurrentTarget || !CurrentTarget->IsAlive(); };
      {
        // Nothing reads the detector until the target is gone; the read comes a frame after,
        // so its scans resume from the next frame on (also when the wait is cut short).
        struct Unread {
          engine::Ref<Detector> eyes;
          ~Unread() {
            if (Detector* e = eyes.get()) e->SetUnread(false);
          }
        } unread{engine::Ref<Detector>(d)};
        d->SetUnread(true);
        co_await engine::WaitUntil{targetGone};
      }
      co_await engine::WaitFrame{};
    } else {
      if (CurrentTarget) CanShoot(nullptr);
      co_await engine::WaitFrame{};
    }
    if (UIConteroller::CurrentState() == EUIState::Lose) {
      SetBool(P::Run, false);
      StopMovementSound();
      co_return;
    }
  }
}

void Enemy::Fire() {
  game::Hand* h = hand.get();
  Item* item = h ? h->InHandItem() : nullptr;
  Soldier* aimed = CurrentTarget.get();
  if (!item || !aimed || UIConteroller::CurrentState() == EUIState::Lose) return;
  ++CombatStats::enemyShots;
  item->Use(aimed->Health(), false);
}

void Enemy::Die() {
  // Killed first, so that its completion cannot switch the detector of a dead enemy back on.
  _turn.Kill();
  Soldier::Die();
  // The bounty floats up from over the fallen enemy, where it was earned.
  MoneyFeedback::FromWorld(transform()->position() + engine::Vector3::up() * 2.0f);
  Template::MoneySystem::SetPlayerMoney(int64_t{Template::MoneySystem::PlayerMoney()} + currency);
  _isStopped = true;
  StopMovementSound();
  if (engine::NavAgent* a = _agent.get()) {
    a->SetIsStopped(true);
    // Off, not merely stopped: the crowd step puts stopped agents back where they stood.
    a->SetEnabled(false);
  }
  // Freed ahead of the announcement at the end, so that the handler can give this very waypoint to
  // another enemy.
  if (WayPoint* w = target.get()) w->isBuisy = false;
  StopAllRoutines();
  // An enemy killed on the way between two waypoints holds both, so both are freed and announced.
  if (WayPoint* left = oldTarget.get()) {
    left->isBuisy = false;
    oldTarget.Reset();
    WayPoint::RaiseOnBecameFree(left, nullptr);
  }
  WayPoint::RaiseOnBecameFree(target.get(), nullptr);
}

}  // namespace game
