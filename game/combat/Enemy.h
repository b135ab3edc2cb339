#pragma once
// A soldier of the attacking side. It walks on the navigation mesh to a free waypoint, takes
// cover there, turns to a random living defender and fires at it (never spending ammunition)
// for as long as its detector sees some defender; 10 s after arriving it announces its
// waypoint, so an enemy at cover can be moved on. Its death pays the player its bounty and
// frees its waypoint.
//
// A rocket's explosion hits the colliders whose own object carries an Enemy, through the
// enemy's health.

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/combat/Soldier.h"

namespace engine {
class AudioSource;
class NavAgent;
}  // namespace engine

namespace game {

class DefenderSpawner;
class Item;
class WayPoint;

class Enemy : public Template::Injected<Enemy, Soldier> {
 public:
  // Template data: the bounty, the agent and the movement sound.
  int currency = 50;
  engine::Ref<engine::NavAgent> _agent;
  engine::Ref<engine::AudioSource> source;

  // The waypoint held or walked to, and the one left last (cleared once freed on arrival).
  engine::Ref<WayPoint> target;
  engine::Ref<WayPoint> oldTarget;

  bool IsStopped() const { return _isStopped; }

  // Arms the enemy: `item` flies to its hand, hand pose `index`, targets from `spawner`.
  void Initialize(Item* item, int index, DefenderSpawner* spawner);
  // Sends the enemy to `target` (nothing happens if it is busy).
  void SetTarget(WayPoint* target);

  void Die() override;
  void Fire() override;

  // Whether the agent has arrived and may take cover (see the arrival cycle).
  bool PathComplete() const;
  // A walk that moves the enemy less than kStallDistance in kStallSeconds of game time has
  // stalled: the enemy takes cover where it stands.
  static constexpr float kStallDistance = 0.5f;
  static constexpr double kStallSeconds = 4.0;

 protected:
  engine::Routine ShootChecker() override;

 private:
  // The arrival cycle; `pickTarget` only for the first run, from Initialize.
  engine::Routine UpdateData(bool pickTarget);
  void AimToTarget();
  void StopMovementSound();

  engine::Ref<DefenderSpawner> _newSpawner;
  engine::RoutineHandle _arrival;
  engine::Tween _turn;
  bool _isStopped = false;
};

}  // namespace game
