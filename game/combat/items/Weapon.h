#pragma once
// Weapons deal their damage at once in Use; the bullet that Projectile sends is only seen.

#include "engine/core/Engine.h"
#include "game/combat/items/Item.h"
#include "game/combat/items/UseNow.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class Weapon : public Template::Injected<Weapon, Item>, public IDroppable {
 public:
  // Template data: the hand pose an enemy takes with this weapon.
  int HandSetup = 0;
  engine::Ref<engine::AudioSource> source;
  // Kinematic while held; freed by Drop.
  engine::Ref<engine::Rigidbody> _rigidbody;

  int MaxCapacity() const override { return maxCapacity; }
  int Capacity() const override { return capacity; }
  bool NeedTarget() const { return true; }
  int Damage() const { return damage; }
  // Defenders shoot with loseCapacity (a shot is used up), enemies without.
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
  // Lets the weapon fall: 5 s of real time later it shrinks away and is destroyed.
  void Drop() override;

  // Template data.
  void SetCapacity(int shots) { capacity = shots; }
  void SetDamage(int value) { damage = value; }
  void SetMuzzle(engine::Transform* t) { muzzle.Reset(t); }
  void SetSystem(engine::ParticleSystem* s);
  void SetBullet(engine::ObjectTemplate t) { bullet = std::move(t); }

 protected:
  // Remembers the capacity as the maximum; the Item start hook is not run.
  void OnSyncStart() override;
  void Update() override;
  // The visible bullet, flying from the muzzle to the target's shot position.
  virtual void Projectile(IHaelthPointable* haelthPointable);
  // The shared part of Use after the subclass has dealt its damage.
  bool Fire(IHaelthPointable* haelthPointable, bool loseCapacity);

  engine::Ref<engine::Transform> muzzle;
  int capacity = 30;
  int damage = 10;
  engine::Ref<engine::ParticleSystem> system;
  engine::ObjectTemplate bullet;
  // The pistol deals damage only while this holds; nothing clears it.
  bool damagle = true;

 private:
  int maxCapacity = 0;
};

class Pistol : public Template::Injected<Pistol, Weapon> {
 public:
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
};

class Rifle : public Template::Injected<Rifle, Weapon> {
 public:
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
};

class UZI : public Template::Injected<UZI, Weapon> {
 public:
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
};

// The shotgun: damage / (distance / 10), so full damage at 10 units, twice at 5, half at 20.
class ShortGun : public Template::Injected<ShortGun, Weapon> {
 public:
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
  // The falloff damage at a distance, in 32-bit float, truncated toward zero. Quotients beyond
  // the int range (a point-blank hit divides by zero) are clamped rather than converted with
  // undefined results.
  static int FalloffDamage(int damage, float distance);
};

class Launchable;

// The rocket launcher: its one rocket does the damage, in an explosion that hits enemies only.
class RPG : public Template::Injected<RPG, Weapon> {
 public:
  // Template data: the rocket, a child of the launcher's model.
  engine::Ref<Launchable> launchabe;

  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;

 protected:
  void Projectile(IHaelthPointable* haelthPointable) override;
};

}  // namespace game
