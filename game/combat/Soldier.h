#pragma once
// What defenders and enemies do alike: see an opponent through the detector, aim and stand
// down, shoot at the rhythm of the held weapon's cool-down, react to hits, drop the item in
// hand, and die as a ragdoll. The sides differ in the virtual steps (Defender.h, Enemy.h).
//
// Shots: the rhythm pulses the animator's "shoot" for one frame per cool-down; the shooting
// animation raises its "Fire" event at the moment of the shot, and that event, heard here as an
// animation event listener, calls Fire(). Nothing else fires a weapon.
//
// Every reference to another soldier is a weak handle: a body is destroyed 5.3 s after its
// death, and nothing that still names it reaches freed memory.

#include <cstdint>
#include <vector>

#include "engine/animation/IAnimationEventListener.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "framework/di/Injected.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class Detector;
class Hand;
class Item;
class HealthController;
class IHaelthPointable;
class RigController;
class Spawner;
class UIInfo;

// Shots fired in the process, by side (for the run's report); reset with the process state.
struct CombatStats {
  static inline int64_t defenderShots = 0;
  static inline int64_t enemyShots = 0;
};

class Soldier : public Template::Injected<Soldier>, public engine::IAnimationEventListener {
 public:
  // Template data: the soldier's parts.
  engine::Ref<engine::Animator> _animator;
  engine::Ref<game::Hand> hand;
  engine::Ref<RigController> rigController;
  engine::Ref<HealthController> health;
  // The collider detection rays hit; destroyed at death.
  engine::Ref<engine::Collider> _colliders;
  engine::Ref<Detector> _detector;

  // The last routine started for each purpose.
  engine::RoutineHandle CoroutineIK;
  engine::RoutineHandle CoroutineShootChecker;
  engine::RoutineHandle CoroutineShoot;
  engine::Ref<Soldier> CurrentTarget;
  engine::Ref<UIInfo> ui;
  engine::Ref<Spawner> _spawner;
  // Whether the shooting rhythm fires.
  bool shoot = false;
  // Every body of the hierarchy: the ragdoll, kinematic while the soldier lives.
  std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
  // Template data: where the soldier's hit and death sounds play from (none: silent).
  engine::Ref<engine::AudioSource> voice;

  game::Hand* Hand() const { return hand.get(); }
  IHaelthPointable* Health() const;
  bool IsAlive() const { return _isAlive; }

  void InitializeSpawner(Spawner* spawner);
  void SetDetector(Spawner* spawner);
  // Null takes the first UIInfo on the soldier or below; either way it is initialised.
  void SetUI(UIInfo* info);
  // Initialises the health, placing its UI element at (pos, rot).
  void SetUI(engine::Vector3 pos, engine::Vector3 rot);

  // Starts aiming at `enemy`, or stands down for none. An empty hand only remembers the target.
  void CanShoot(Soldier* enemy);
  virtual void Drop();
  virtual void Die();
  // From the shooting animation's shot event.
  virtual void Fire() {}
  virtual void UpdateUIInfo();
  // The hit reaction, then a refresh of the UI.
  void React();

  void OnAnimationEvent(const std::string& name) override;

  // Names the animator's parameters and its aim layer take; see SoldierAnimations.h.
  static constexpr int kAimLayer = 1;
  // The sounds a soldier makes when hit and when it dies (registered by the combat feature).
  static constexpr const char* kHitSound = "hit";
  static constexpr const char* kDeathSound = "death";

 protected:
  // The target check: follows the detector's Enemy. Enemies override it.
  virtual engine::Routine ShootChecker();
  // Collects the ragdoll's bodies and freezes them.
  void OnSyncStart() override;

  // 1 aims at CurrentTarget, 0 stands down.
  engine::Routine DisableIK(int i);
  // The shooting rhythm.
  engine::Routine Shoot();

  void SetBool(const char* name, bool value);
  void SetTrigger(const char* name);
  void ResetTrigger(const char* name);
  void Say(const char* clip);

 private:
  friend class Spawner;
  // A dead body is put to rest (taken out of the simulation where it lies) once every part of it
  // moves slower than its sleep thresholds: it lies, and what is left is the quiver of a jointed
  // chain on the ground. That is first looked at kBodyRestSeconds after death, then every
  // kBodyRestRetry until it shrinks away (something passing may thaw it). From kBodyRestLate on, a body that is not falling (every part
  // slower than kBodyFallingSpeed, m/s) is put to rest as it is: bodies heaped on one another
  // jostle for as long as they lie. One blown off the field falls on.
  static constexpr float kBodyRestSeconds = 1.0f;
  static constexpr float kBodyRestRetry = 0.1f;
  static constexpr double kBodyRestLate = 2.0;
  static constexpr float kBodyFallingSpeed = 1.0f;
  static void LayBodyToRest(engine::Ref<Soldier> self, float after);
  // What the dead body carries and keeps (a weapon that lands in its hand after the death) is
  // kinematic and moves with the parts it overlaps: colliding with them, it would shove the body
  // about the ground for as long as it lies. It stops colliding; `spared` (the item the hand
  // is about to let go of) is left alone.
  void StopCarriedColliders(const Item* spared);
  double _diedAt = 0.0;
  bool _isAlive = false;
};

}  // namespace game
