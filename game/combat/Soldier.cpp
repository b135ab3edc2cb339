/*
 * Drives a soldier through routines and delayed calls that share a few fields. ShootChecker passes
 * a change of the detector's enemy to CanShoot, which replaces the running DisableIK routine; that
 * one sets `shoot`, restarts the Shoot rhythm and moves the rig weights. Die turns the kinematic
 * ragdoll loose, tells the spawner and leaves delayed calls behind that still the body and later
 * remove it. Those calls hold weak references and check them when they run, since the soldier or
 * its item may be gone by then.
 */
#include "game/combat/Soldier.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Detector.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/RigController.h"
#include "game/combat/Spawner.h"
#include "game/combat/UIInfo.h"
#include "game/combat/items/Item.h"
#include "game/models/SoldierAnimations.h"
#include "game/ui/SoundManager.h"

namespace game {

namespace P = SoldierParameters;

IHaelthPointable* Soldier::Health() const { return health.get(); }

void Soldier::SetBool(const char* name, bool value) {
  if (engine::Animator* a = _animator.get()) a->SetBool(name, value);
}
void Soldier::SetTrigger(const char* name) {
  if (engine::Animator* a = _animator.get()) a->SetTrigger(name);
}
void Soldier::ResetTrigger(const char* name) {
  if (engine::Animator* a = _animator.get()) a->ResetTrigger(name);
}

void Soldier::Say(const char* clip) {
  engine::AudioSource* s = voice.get();
  if (!s || !SoundManager::IsSound()) return;
  s->SetClip(clip);
  s->Play();
}

// Items taken in hand later are not in this list, so Die can free the ragdoll's parts without
// freeing a carried weapon.
void Soldier::OnSyncStart() {
  _rigidbodies.clear();
  for (engine::Rigidbody* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetIsKinematic(true);
    _rigidbodies.emplace_back(body);
  }
}

void Soldier::InitializeSpawner(Spawner* spawner) {
  _spawner.Reset(spawner);
  _isAlive = true;
}

void Soldier::SetDetector(Spawner* spawner) {
  if (Detector* d = _detector.get()) d->Initialize(spawner);
}

void Soldier::SetUI(UIInfo* info) {
  if (!info) info = gameObject()->GetComponentInChildren<UIInfo>(true);
  // With no UIInfo found, `ui` is left empty and UpdateUIInfo does nothing.
  ui.Reset(info);
  if (info) info->Initialize(this);
}

void Soldier::SetUI(engine::Vector3 pos, engine::Vector3 rot) {
  if (HealthController* h = health.get()) h->Initialize(this, pos, rot);
}

void Soldier::OnAnimationEvent(const std::string& name) {
  if (name == kSoldierShotEvent) Fire();
}

engine::Routine Soldier::ShootChecker() {
  for (;;) {
    Detector* d = _detector.get();
    Soldier* seen = d ? d->Enemy.get() : nullptr;
    Soldier* current = CurrentTarget.get();
    // Only a change gets through: a different enemy seen, or none seen while a target is still
    // set. Calling CanShoot each frame for the same enemy would restart DisableIK before it got
    // past its waits.
    if ((seen && seen != current) || (!seen && current)) CanShoot(seen);
    co_await engine::WaitFrame{};
  }
}

void Soldier::CanShoot(Soldier* enemy) {
  CurrentTarget.Reset(enemy);
  if (enemy) {
    game::Hand* h = hand.get();
    // The target is already stored, so ShootChecker sees no change and won't call again for this
    // enemy; aiming with a weapon that arrives later takes another CanShoot call.
    if (!h || !h->InHandItem()) return;
    StopRoutine(CoroutineIK);
    CoroutineIK = StartRoutine(DisableIK(1));
  } else {
    StopRoutine(CoroutineIK);
    CoroutineIK = StartRoutine(DisableIK(0));
  }
}

// The rhythm is stopped and started afresh, so one Shoot routine runs at a time. The rig weights
// wait until the animator has left its transition on the aim layer. The target is read after that
// wait; without one, `curretnTraget` is emptied and the aim point stays where it is.
engine::Routine Soldier::DisableIK(int i) {
  SetBool(P::Aim, i == 1);
  shoot = i == 1;
  StopRoutine(CoroutineShoot);
  co_await engine::WaitFrame{};
  CoroutineShoot = StartRoutine(Shoot());
  co_await engine::WaitWhile{[this] { return _animator && _animator->IsInTransition(kAimLayer); }};
  if (RigController* r = rigController.get()) {
    r->SetFirstConstraint(static_cast<float>(i));
    Soldier* aimed = CurrentTarget.get();
    HealthController* h = aimed ? aimed->health.get() : nullptr;
    r->curretnTraget.Reset(h ? h->ShotPosition() : nullptr);
    r->SetRig(static_cast<float>(i));
  }
}

engine::Routine Soldier::Shoot() {
  auto ready = [this] {
    game::Hand* h = hand.get();
    Item* item = h ? h->InHandItem() : nullptr;
    return item && !item->CoolDown();
  };
  for (;;) {
    if (shoot) {
      co_await engine::WaitUntil{ready};
      SetBool(P::Shoot, true);
      // Starting the cool-down with the pulse makes `ready` false again, so the next pass waits it
      // out instead of pulsing on every other frame.
      if (game::Hand* h = hand.get())
        if (Item* item = h->InHandItem()) item->StartCooldown();
      co_await engine::WaitFrame{};
      SetBool(P::Shoot, false);
    } else {
      // Clears a pulse left on when DisableIK stopped the previous routine between its true and
      // its false.
      SetBool(P::Shoot, false);
      co_await engine::WaitFrame{};
    }
  }
}

void Soldier::Drop() {
  if (RigController* r = rigController.get()) {
    r->SetFirstConstraint(0);
    r->SetSecondConstraint(0);
    r->SetRig(0);
  }
  SetBool(P::Aim, false);
  SetTrigger(P::Drop);
  // The item held now, and only while it is still held: a weapon that arrives meanwhile (a
  // throw lands in 0.33 s of game time) is not this drop's to let go.
  game::Hand* h = hand.get();
  engine::Ref<Item> held(h ? h->InHandItem() : nullptr);
  if (!held) return;
  // Weak references: the call may outlive both. A dead soldier still lets go, as its body remains
  // for about five seconds.
  engine::Ref<Soldier> self(this);
  engine::Tweens::DelayedCall(
      0.25f,
      [self, held] {
        Soldier* s = self.get();
        game::Hand* hand = s ? s->hand.get() : nullptr;
        if (!hand || !held || hand->InHandItem() != held.get()) return;
        hand->DropItem();
        s->UpdateUIInfo();
      },
      gameObject())
      .SetUpdate(true);
}

void Soldier::Die() {
  Drop();
  Say(kDeathSound);
  if (Detector* d = _detector.get()) d->update = false;
  if (engine::Animator* a = _animator.get()) a->SetEnabled(false);
  for (const auto& ref : _rigidbodies)
    if (engine::Rigidbody* body = ref.get()) {
      body->SetIsKinematic(false);
      body->AddForce({0.0f, 0.0f, 1.0f}, engine::ForceMode::Impulse);
    }
  // The item held now is let go of in a moment and falls on its own, colliding.
  game::Hand* h = hand.get();
  // This has to follow the loop above: StopCarriedColliders tells ragdoll from cargo by the
  // kinematic flag, and would otherwise switch off the body's own colliders.
  StopCarriedColliders(h ? h->InHandItem() : nullptr);
  if (Spawner* own = _spawner.get()) own->RaiseEnemyDie(this);
  if (engine::Collider* c = _colliders.get()) engine::Destroy(c);
  if (UIInfo* element = ui.get()) engine::Destroy(element->gameObject());
  ui.Reset();
  _isAlive = false;
  // Set before the rest checks start, as they measure the body's age from it.
  _diedAt = engine::Time::timeAsDouble();
  LayBodyToRest(engine::Ref<Soldier>(this), kBodyRestSeconds);
  engine::Ref<engine::GameObject> body(gameObject());
  engine::Ref<Soldier> self(this);
  engine::Tweens::DelayedCall(
      5.0f,
      [body, self] {
        engine::GameObject* go = body.get();
        if (!go) return;
        // The body shrinks away where it lies: its parts follow the shrinking bones rather than
        // being simulated at each new size.
        if (Soldier* s = self.get())
          for (const auto& ref : s->_rigidbodies)
            if (engine::Rigidbody* part = ref.get()) part->SetIsKinematic(true);
        // Making the parts kinematic also ends the LayBodyToRest checks, which stop once no part
        // is dynamic. Five seconds plus this 0.3 s shrink is the body's whole stay.
        engine::Tweens::Scale(go->transform(), 0.0f, 0.3f).OnComplete([body] { engine::Destroy(body); });
      },
      gameObject())
      .SetUpdate(true);
}

void Soldier::StopCarriedColliders(const Item* spared) {
  for (engine::Rigidbody* carried : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
    // The ragdoll's own parts are dynamic once it falls.
    if (!carried->isKinematic() || (spared && carried->gameObject() == spared->gameObject())) continue;
    for (engine::Collider* c : carried->gameObject()->GetComponentsInChildren<engine::Collider>(true))
      if (c->enabled()) c->SetEnabled(false);
  }
}

// Looks at the body once and then schedules itself again, so the checks form a chain that ends
// when the soldier is gone or its parts are kinematic. Parts are judged together: a single fast
// one keeps the whole body awake. At 1.5 s a part moving at 0.9 m/s, above its sleep threshold,
// keeps the body simulated; from 2 s on the same speed counts as not falling and the body is put
// to sleep, while 1.2 m/s would still let it fall on.
void Soldier::LayBodyToRest(engine::Ref<Soldier> self, float after) {
  Soldier* s = self.get();
  if (!s) return;
  engine::Tweens::DelayedCall(
      after,
      [self] {
        Soldier* soldier = self.get();
        if (!soldier) return;
        const bool late = engine::Time::timeAsDouble() - soldier->_diedAt >= kBodyRestLate;
        bool dynamic = false, resting = true, still = true, falling = false;
        for (const auto& ref : soldier->_rigidbodies) {
          engine::Rigidbody* part = ref.get();
          if (!part || part->isKinematic()) continue;
          dynamic = true;
          const float speed = part->velocity().magnitude();
          resting = resting && part->IsSleeping();
          still = still && speed < part->sleepLinearThreshold() &&
                  part->angularVelocity().magnitude() < part->sleepAngularThreshold();
          falling = falling || speed >= kBodyFallingSpeed;
        }
        // Shrinking away (kinematic again): done.
        if (!dynamic) return;
        // A weapon still on its way at the death lands in the dead hand and stays there.
        soldier->StopCarriedColliders(nullptr);
        // Watched until then: something that comes near thaws it again.
        if (!resting && (still || (late && !falling)))
          for (const auto& ref : soldier->_rigidbodies)
            if (engine::Rigidbody* part = ref.get(); part && !part->isKinematic()) part->Sleep();
        LayBodyToRest(self, kBodyRestRetry);
      },
      s->gameObject())
      .SetUpdate(true);
}

void Soldier::React() {
  SetTrigger(P::React);
  // A dead soldier makes no hit sound, since Say would put that clip in place of the death sound
  // on the same source.
  if (_isAlive) Say(kHitSound);
  UpdateUIInfo();
}

void Soldier::UpdateUIInfo() {
  UIInfo* element = ui.get();
  // The panel goes with the soldier's death, before a delayed drop refreshes it.
  if (!element) return;
  if (HealthController* h = health.get()) element->UpdateHP(h);
}

}  // namespace game
