#pragma once
// The waves of a level, as data: each wave's enemies are made from random templates of its
// list, each with a new random weapon of its list; a level is won once every wave is beaten,
// and pays moneyAmount.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace game {

struct Vector2Int {
  int x = 0;
  int y = 0;
};

struct SpawnConfig {
  std::vector<engine::ObjectTemplate> enemies;
  // A random whole number from x inclusive to y exclusive (x when y equals x).
  Vector2Int enemiesCount;
  // Seconds, random from x to y, both inclusive.
  engine::Vector2 spawnDelay;
  engine::Vector2 wavesDelay;
  std::vector<engine::ObjectTemplate> weapons;
};

struct WavesSetUp {
  std::vector<SpawnConfig> wavesCount;
  int moneyAmount = 2500;
};

}  // namespace game
