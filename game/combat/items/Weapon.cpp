/*
 * Implements firing and dropping for the weapon classes. A subclass's Use first applies its own
 * damage to the target, then calls Fire, which counts the shot, plays flash and sound and calls
 * the virtual Projectile for what is seen in flight. The launcher differs: its Use deals nothing
 * itself, and its Projectile launches the rocket that does. Drop hands the weapon over to physics
 * and schedules its removal.
 */
#include "game/combat/items/Weapon.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/combat/IHaelthPointable.h"
#include "game/combat/items/Launchable.h"
#include "game/ui/SoundManager.h"

namespace game {

void Weapon::SetSystem(engine::ParticleSystem* s) { system.Reset(s); }

// The maximum is copied once, so SetCapacity has to come before this hook; a later call changes
// the current count only.
void Weapon::OnSyncStart() { maxCapacity = capacity; }

// StartCooldown sets this to shootDelay, and CoolDown stays true until the countdown reaches 0.
void Weapon::Update() { currentDeleay -= engine::Time::deltaTime(); }

bool Weapon::Use(IHaelthPointable* haelthPointable, bool loseCapacity) { return Fire(haelthPointable, loseCapacity); }

bool Weapon::Fire(IHaelthPointable* target, bool loseCapacity) {
  // Without a target nothing is spent or played, and the call only reports whether shots are left.
  if (target) {
    if (loseCapacity) --capacity;
    if (engine::ParticleSystem* flash = system.get()) flash->Play(true);
    if (engine::AudioSource* s = source.get(); s && SoundManager::IsSound()) s->Play();
    Projectile(target);
  }
  // Read after the decrement: the shot that takes capacity from 1 to 0 already returns false.
  return capacity > 0;
}

void Weapon::Projectile(IHaelthPointable* target) {
  engine::Transform* aim = target ? target->ShotPosition() : nullptr;
  engine::Transform* from = muzzle.get();
  // A missing template, aim point or muzzle drops only the visible bullet; Fire has already
  // counted the shot.
  if (!bullet || !aim || !from) return;
  engine::GameObject* shot = engine::Instantiate(bullet, from->position(), from->rotation(), nullptr);
  if (!shot) return;
  const engine::Vector3 end = aim->position();
  shot->transform()->LookAt(end);
  // At 0.01 s per unit, a target 20 units away is reached in 0.2 s.
  const float seconds = 0.01f * engine::Vector3::Distance(shot->transform()->position(), end);
  engine::Ref<engine::GameObject> handle(shot);
  engine::Tweens::Move(shot->transform(), end, seconds).OnComplete([handle] { engine::Destroy(handle); });
}

void Weapon::Drop() {
  // A kinematic body ignores forces, so it is freed before the impulse below.
  if (engine::Rigidbody* body = _rigidbody.get()) body->SetIsKinematic(false);
  transform()->SetParent(nullptr, true);
  if (engine::Rigidbody* body = _rigidbody.get()) body->AddForce({1.0f, -1.0f, 3.0f}, engine::ForceMode::Impulse);
  ShrinkAwayLater();
}

bool Pistol::Use(IHaelthPointable* target, bool loseCapacity) {
  if (target && damagle) target->UpdateHealth(damage);
  return Fire(target, loseCapacity);
}

bool Rifle::Use(IHaelthPointable* target, bool loseCapacity) {
  if (target) target->UpdateHealth(damage);
  return Fire(target, loseCapacity);
}

bool UZI::Use(IHaelthPointable* target, bool loseCapacity) {
  if (target) target->UpdateHealth(damage);
  return Fire(target, loseCapacity);
}

int ShortGun::FalloffDamage(int damage, float distance) {
  // With damage 10, a distance of 4 gives 25 and a distance of 30 gives 3.33, cut to 3.
  const float dealt = static_cast<float>(damage) / (distance / 10.0f);
  // Zero damage at zero distance is 0/0, which is NaN and would pass both range checks below.
  if (std::isnan(dealt)) return 0;
  // As a float, the int maximum rounds up to 2147483648, which no longer fits an int; hence >= and
  // not >.
  if (dealt >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (dealt <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(dealt);
}

bool ShortGun::Use(IHaelthPointable* target, bool loseCapacity) {
  if (target) {
    engine::Transform* aim = target->ShotPosition();
    // Without an aim point the distance counts as 10, where the divisor is 1 and the damage is
    // unchanged.
    const float d = aim ? engine::Vector3::Distance(transform()->position(), aim->position()) : 10.0f;
    target->UpdateHealth(FalloffDamage(damage, d));
  }
  return Fire(target, loseCapacity);
}

bool RPG::Use(IHaelthPointable* target, bool loseCapacity) { return Fire(target, loseCapacity); }

void RPG::Projectile(IHaelthPointable* target) {
  // One rocket: a later shot of the same launcher has nothing to send.
  Launchable* rocket = launchabe.get();
  engine::Transform* aim = target ? target->ShotPosition() : nullptr;
  if (rocket && aim && !rocket->launched()) rocket->Launch(aim);
}

}  // namespace game
