#pragma once
// The combat part of the data: the soldier templates (templates/soldiers.json) and each level's
// "combat" section: defender places with their panel offsets, the enemy spawner with its spawn
// points and waypoints (in their order of advance), the field, cover and walls the navigation
// mesh is baked from, and the waves with their reward. Read and checked with the rest of the
// data before anything runs; see ReadSoldiers and ReadCombat.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class DataErrors;
class DataReader;
}  // namespace engine

namespace game {

struct GameData;

struct HandPoseDef {
  engine::Vector3 target, targetRotation, hint;     // the second (left) hand
  engine::Vector3 rTarget, rTargetRotation, rHint;  // the first (right) hand
};

struct SoldierDef {
  std::string name;
  bool enemy = false;
  int maxHp = 100;
  float turnSpeed = 4.0f;  // defenders
  float detectorDistance = 40.0f;
  // Enemies.
  int currency = 50;
  float agentSpeed = 2.5f;
  float stoppingDistance = 0.3f;
};

struct BoxDef {
  engine::Vector3 position;
  engine::Vector3 size;
  float yaw = 0.0f;
};

struct WaveDef {
  std::vector<std::string> enemies;  // soldier templates
  int countMin = 1, countMax = 1;    // max exclusive (min when equal)
  float spawnDelayMin = 1.0f, spawnDelayMax = 1.0f;
  float wavesDelayMin = 1.0f, wavesDelayMax = 1.0f;
  std::vector<std::string> weapons;  // items
};

struct DefenderPlaceDef {
  engine::Vector3 position;
  float yaw = 0.0f;
  engine::Vector3 panelPosition;
  engine::Vector3 panelRotation;
};

struct CombatDef {
  bool present = false;
  std::string defender;  // soldier template
  std::vector<DefenderPlaceDef> places;
  engine::Vector3 spawnerPosition;
  std::vector<engine::Vector3> spawnPoints;
  std::vector<engine::Vector3> waypoints;
  BoxDef field;
  std::vector<BoxDef> cover;
  std::vector<BoxDef> walls;
  std::vector<WaveDef> waves;
  int moneyAmount = 2500;
};

// The win screen counts the reward up at 1000 a second: more than this would take too long.
inline constexpr int kMaxLevelReward = 5000;

// templates/soldiers.json: the hand poses and the soldier templates, into data.parts.
void ReadSoldiers(GameData& data, engine::DataErrors& errors);
// A level's "combat" section (absent: a level without a fight). With `later`, the check that
// every waypoint can be walked to runs on a thread of its own, and the function it adds to
// `later` waits for it and adds its faults; without, the check is done before it returns.
CombatDef ReadCombat(const engine::DataReader& section, const GameData& data,
                     std::vector<std::function<void()>>* later = nullptr);
// A level's checks that ReadCombat left running (see `later`), run and cleared by the feature's
// FinishData.
struct ReachChecks {
  std::vector<std::function<void()>> pending;
};

// The shared part: templates/soldiers.json.
struct SoldierCatalog {
  std::vector<HandPoseDef> handPoses;
  std::map<std::string, SoldierDef> soldiers;
};

}  // namespace game
