#pragma once
// What a long run of the game must keep true, checked from outside the game's code:
//   board    every piece a cell holds names that cell, heads for its point when it rests, and
//            is held by no other cell; every piece that names a cell is the one that cell holds,
//            and the cell is one of the board's
//   money    the counter equals the level's starting money - prices charged + 50 x pieces sold +
//            bounties of the enemies that died + the reward once the level is won, each counted
//            from the buttons, the sell area, the enemies and the win screen, not from the counter
//   soldiers no living soldier whose target check runs targets a destroyed soldier, none lost its
//            rig's aim target, no
//            detector sees a dead or destroyed soldier, no living enemy holds a destroyed
//            waypoint, no spawner lists a destroyed or dead soldier, and every busy waypoint is
//            held or walked to by a living enemy
//   objects  at each scene load, the objects alive outside the new scene are as many as at the
//            first load: nothing outlived the scene it belonged to
// Each check returns its faults (empty: it holds); `Soak` (SoakMonitor.h) calls them each frame.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Scene;
}
namespace Template {
class GameCurrnecy;
}
namespace game {
class Enemy;
class SpawnButton;
class Spawner;
class Table;
class TrashSell;
class WayPoint;
}  // namespace game

namespace soak {

struct Fault {
  std::string invariant;  // "board", "money", "soldiers", "objects"
  std::string what;
};

// The objects a scene owns: its game objects and their components.
int64_t ObjectsIn(const engine::Scene& scene);

// The parts of a level the checks read, found by walks of the scene. They are made with the
// level; the monitor looks again now and then for any made later.
struct SceneParts {
  engine::Ref<game::Table> table;
  std::vector<engine::Ref<game::Spawner>> spawners;
  std::vector<engine::Ref<game::WayPoint>> waypoints;
  std::vector<engine::Ref<game::SpawnButton>> buttons;
  std::vector<engine::Ref<game::TrashSell>> sellAreas;
  static SceneParts Of(const engine::Scene& scene);
};

// The board's cells against every piece of the scene (one walk).
std::vector<Fault> CheckBoard(const engine::Scene& scene, const SceneParts& parts);
// The living soldiers, as their spawners list them, and the waypoints.
std::vector<Fault> CheckSoldiers(const SceneParts& parts);

// The money, with its own tally of what changed it since the scene's start.
class MoneyLedger {
 public:
  // A new scene: levels (a scene with a money counter) are checked from the frame the counter
  // wakes on, having taken the level's starting money; other scenes are not checked.
  void OnSceneLoaded(const engine::Scene& scene);
  // Takes this frame's purchases, sales, deaths and reward in, then compares with the counter.
  std::vector<Fault> Check(const SceneParts& parts);

  int64_t Expected() const { return _start - _paid + _refunds + _bounties + _reward; }

 private:
  bool _level = false;
  engine::Ref<Template::GameCurrnecy> _counter;
  int64_t _start = 0, _paid = 0, _refunds = 0, _bounties = 0, _reward = 0;
  bool _won = false;
  std::unordered_map<int64_t, int> _purchases;  // button id -> purchases counted
  std::unordered_map<int64_t, int> _sales;      // sell area id -> sales counted
  std::unordered_map<int64_t, engine::Ref<game::Enemy>> _living;  // enemies seen alive, by id
};

// The objects outside the scene at each load, against the first load's count.
class ObjectCount {
 public:
  // Called once the new scene is built, before it wakes (nothing of it has run yet).
  std::vector<Fault> OnSceneBuilt(const engine::Scene& scene);
  int64_t baseline() const { return _baseline; }
  int64_t loads() const { return _loads; }
  // Objects each build index had at its loads: the fewest and the most.
  struct Range {
    int64_t least = INT64_MAX, most = 0;
  };
  const std::unordered_map<int, Range>& byBuildIndex() const { return _byIndex; }

 private:
  int64_t _baseline = -1;
  int64_t _loads = 0;
  std::unordered_map<int, Range> _byIndex;
};

}  // namespace soak
