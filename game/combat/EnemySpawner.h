#pragma once
// The attackers of a level: the wave routine spawns each wave's enemies at random spawn points,
// each with a random weapon, and sends them to free waypoints; the next wave comes once every
// enemy so far is dead and the wave's delay has passed. After the last wave the level reward is
// paid and Win is requested (unless the level was lost meanwhile).
//
// Waypoints: every WayPoint below the spawner, numbered in the order they are found, which is
// the order of advance (level data lists them so). The free-waypoint handler moves at most one
// enemy at cover per announcement (UpdateWaypoints).

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "game/combat/Spawner.h"
#include "game/combat/WavesSetUp.h"

namespace engine {
class AudioSource;
}

namespace game {

class Enemy;
class WayPoint;

class EnemySpawner : public Template::Injected<EnemySpawner, Spawner> {
 public:
  static void Declare(Template::Declarer<EnemySpawner>& d);

  // Level data.
  std::shared_ptr<const WavesSetUp> _setUp;
  std::vector<engine::Ref<engine::Transform>> spawnPosition;
  // Every waypoint on the spawner or below (GetChild).
  std::vector<engine::Ref<WayPoint>> poinst;
  // Scene data: the horn heard as each wave begins.
  engine::Ref<engine::AudioSource> waveSound;

  // Raised for every new enemy (the bar manager listens); entries die with their owners.
  static inline engine::Event<Enemy*> OnEnemySpawn;
  // The money paid for the last level won; 0 until then.
  static int Amount() { return _amount; }

  // The first free waypoint after `nextTo` in list order; none if there is none.
  WayPoint* GetFreePoint(int nextTo) const;
  // The free-waypoint handler.
  void UpdateWaypoints(WayPoint* obj, Enemy* e);
  // The waves beaten so far (for the report).
  int WavesBeaten() const { return _wavesBeaten; }
  static void ResetProcessState();

 protected:
  void OnSyncAfterStart() override;

 private:
  engine::Routine SpawnEnemies();
  void SpawnOne(const SpawnConfig& wave);

  static inline int _amount = 0;
  int _wavesBeaten = 0;
};

}  // namespace game
