#pragma once
// The player's soldiers: one defender at each place of `positions`, made when the level starts,
// each with its panel placed at poss[i] / rot[i]. Enemies ask it for a random living defender.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/combat/Spawner.h"

namespace game {

class Defender;

class DefenderSpawner : public Template::Injected<DefenderSpawner, Spawner> {
 public:
  // Level data; poss and rot have at least as many entries as positions.
  std::vector<engine::Ref<engine::Transform>> positions;
  std::vector<engine::Vector3> poss;
  std::vector<engine::Vector3> rot;

  // Raised for each defender placed; nothing in the game listens.
  static inline engine::Event<Defender*> OnSpawnDefender;

  // A uniformly random living defender; none when all are dead.
  Defender* GetRandom() const;
  Soldier* InstantiateSoldier(engine::Transform* point, engine::Transform* parent,
                              const engine::ObjectTemplate* prefab) override;

 protected:
  void OnSyncAfterStart() override;
};

}  // namespace game
