/*
 * Turns soldier templates and a level's fight section from JSON into plain structs, checking them
 * against the item and piece catalogs. ReadSoldiers comes first, because ReadCombat looks soldier
 * names up in the SoldierCatalog it adds to game.parts. A fault is noted with Fail at the reader
 * it belongs to and reading goes on, so one load can report many. The walkability check bakes a
 * NavMeshProbe from the field, cover and walls, either at once or apart from the reading, with its
 * result collected through `later`.
 */
#include "game/combat/feature/CombatData.h"

#include <algorithm>
#include <future>
#include <memory>

#include "engine/assets/DataReader.h"
#include "engine/navigation/NavMeshProbe.h"
#include "engine/platform/Threads.h"
#include "game/board/BoardDef.h"
#include "game/features/GameData.h"
#include "game/items/ItemDef.h"

namespace game {

using engine::DataReader;

namespace {

// A height of 0 is accepted but a width or depth of 0 is not: a size of (4, 0, 2) passes and (0,
// 1, 2) is reported. The box is returned either way, which is why ReadCombat looks at the field's
// width again before it bakes.
BoxDef ReadBox(const DataReader& r) {
  BoxDef b;
  b.position = r["position"].Vec3();
  b.size = r["size"].Vec3();
  b.yaw = r["yaw"].FloatOr(0.0f, -360.0f, 360.0f);
  if (b.size.x <= 0.0f || b.size.z <= 0.0f || b.size.y < 0.0f)
    r["size"].Fail("expected a width and a depth above 0 and a height of 0 or more");
  return b;
}

std::vector<BoxDef> ReadBoxes(const DataReader& list) {
  std::vector<BoxDef> out;
  for (const DataReader& b : list.Elements()) out.push_back(ReadBox(b));
  return out;
}

// Keeps the order of the list. For waypoints that order is the advance, and the number in an
// unreachable-waypoint fault is the index in this list, from 0.
std::vector<engine::Vector3> ReadPoints(const DataReader& list) {
  std::vector<engine::Vector3> out;
  for (const DataReader& p : list.Elements()) out.push_back(p.Vec3());
  return out;
}

engine::NavBox Nav(const BoxDef& b) { return {b.position, b.size, b.yaw}; }

// What the reachability check found: per spawn point, per waypoint.
struct Reach {
  // False when the probe gave no usable mesh; `reachable` is then left empty and must not be
  // indexed.
  bool ok = false;
  std::string error;
  // A row of waypoints per spawn point, one row after another: entry s * waypoints + w. With 3
  // waypoints, spawn point 1 and waypoint 2 are at 1 * 3 + 2 = 5.
  std::vector<bool> reachable;
};

// The resistance of the best item of a kind (0 when there is none).
float BestResistance(const ItemCatalog& items, ItemType kind) {
  float best = 0.0f;
  for (const auto& [name, item] : items.items)
    if (item.type == kind) best = std::max(best, item.resistance);
  return best;
}

}  // namespace

// Needs the item and piece catalogs in game.parts beforehand, as the hand poses are checked
// against both.
void ReadSoldiers(GameData& game, engine::DataErrors& errors) {
  const ItemCatalog& items = game.parts.Get<ItemCatalog>();
  const PieceCatalog& pieces = game.parts.Get<PieceCatalog>();
  SoldierCatalog& data = game.parts.Add<SoldierCatalog>();
  DataReader doc = DataReader::Open("templates/soldiers.json", errors);
  DataReader poses = doc["handPoses"];
  if (!poses.IsArray() || poses.Size() == 0) poses.Fail("expected a list of hand poses, one per weapon level");
  for (const DataReader& p : poses.Elements()) {
    HandPoseDef h;
    h.target = p["target"].Vec3();
    h.targetRotation = p["targetRotation"].Vec3Or({});
    h.hint = p["hint"].Vec3();
    h.rTarget = p["rTarget"].Vec3();
    h.rTargetRotation = p["rTargetRotation"].Vec3Or({});
    h.rHint = p["rHint"].Vec3();
    data.handPoses.push_back(h);
  }
  // A defender takes the pose of its weapon's merge level, an enemy its weapon's handSetup.
  for (const auto& [name, piece] : pieces.pieces) {
    // One weapon among a piece's levels is enough to hold the whole piece to the pose count: with
    // 4 poses, a weapon piece of 5 levels is reported.
    bool weapons = false;
    for (const std::string& level : piece.levels) {
      const ItemDef* item = items.Find(level);
      weapons = weapons || (item && item->IsWeapon());
    }
    if (weapons && piece.levels.size() > data.handPoses.size())
      poses.Fail("fewer hand poses (" + std::to_string(data.handPoses.size()) + ") than the weapon levels of piece '" +
                 name + "' (" + std::to_string(piece.levels.size()) + ")");
  }
  // handSetup counts from 0: with 4 poses, 3 is the last that fits and 4 is reported.
  for (const auto& [name, item] : items.items)
    if (item.IsWeapon() && item.handSetup >= static_cast<int>(data.handPoses.size()))
      poses.Fail("no hand pose " + std::to_string(item.handSetup) + " for the handSetup of item '" + name + "'");
  // The best of each kind are added because a soldier can wear both at once. 0.5 and 0.25 make
  // 0.75 and pass; 0.75 and 0.25 make 1 and are reported.
  const float best = BestResistance(items, ItemType::Armor) + BestResistance(items, ItemType::Helmet);
  if (best >= 1.0f)
    DataReader::Open("templates/items.json", errors)["items"].Fail(
        "the best armor and the best helmet together resist " + std::to_string(best) +
        " of a hit: worn together they would make a soldier unkillable (keep the sum below 1)");

  for (const char* side : {"defenders", "enemies"}) {
    DataReader list = doc[side];
    if (!list.IsObject()) list.Fail("expected an object of soldier templates by name");
    for (const std::string& name : list.Keys()) {
      DataReader r = list[name];
      SoldierDef s;
      s.name = name;
      s.enemy = std::string(side) == "enemies";
      s.maxHp = r["maxHp"].Int(1, 100000);
      s.detectorDistance = r["detectorDistance"].FloatOr(40.0f, 1.0f, 1000.0f);
      // The key "speed" is the walking speed of an enemy but the turning speed of a defender, with
      // different ranges and defaults. Fields of the other side keep the defaults of SoldierDef.
      if (s.enemy) {
        s.currency = r["currency"].Int(0, 100000);
        s.agentSpeed = r["speed"].FloatOr(2.5f, 0.1f, 20.0f);
        s.stoppingDistance = r["stoppingDistance"].FloatOr(0.3f, 0.0f, 5.0f);
      } else {
        s.turnSpeed = r["speed"].FloatOr(4.0f, 0.1f, 100.0f);
      }
      // Both sides go into one map, so a name used under defenders and again under enemies
      // clashes. The later template replaces the earlier one after the fault is noted.
      if (data.soldiers.count(name)) r.Fail("two soldier templates are named '" + name + "'");
      data.soldiers[name] = s;
    }
  }
}

CombatDef ReadCombat(const DataReader& c, const GameData& game, std::vector<std::function<void()>>* later) {
  const SoldierCatalog& data = game.parts.Get<SoldierCatalog>();
  const ItemCatalog& items = game.parts.Get<ItemCatalog>();
  CombatDef def;
  def.present = true;
  // The side must match as well as the name: a defender named in a wave is reported like an
  // unknown template.
  auto soldier = [&](const DataReader& r, bool enemy) {
    std::string name = r.String(false);
    auto found = data.soldiers.find(name);
    if (!name.empty() && (found == data.soldiers.end() || found->second.enemy != enemy))
      r.Fail("no " + std::string(enemy ? "enemy" : "defender") + " template named '" + name +
             "' in templates/soldiers.json");
    return name;
  };

  DataReader defenders = c["defenders"];
  def.defender = soldier(defenders["template"], false);
  DataReader places = defenders["places"];
  if (!places.IsArray() || places.Size() == 0) places.Fail("expected at least one defender place");
  for (const DataReader& p : places.Elements()) {
    DefenderPlaceDef d;
    d.position = p["position"].Vec3();
    d.yaw = p["yaw"].FloatOr(0.0f, -360.0f, 360.0f);
    d.panelPosition = p["panel"]["position"].Vec3();
    d.panelRotation = p["panel"]["rotation"].Vec3Or({});
    def.places.push_back(d);
  }

  DataReader enemies = c["enemies"];
  def.spawnerPosition = enemies["spawner"].Vec3();
  def.spawnPoints = ReadPoints(enemies["spawnPoints"]);
  if (def.spawnPoints.empty()) enemies["spawnPoints"].Fail("expected at least one spawn point");
  def.waypoints = ReadPoints(enemies["waypoints"]);
  if (def.waypoints.empty()) enemies["waypoints"].Fail("expected the waypoints, in their order of advance");

  def.field = ReadBox(c["field"]);
  def.cover = ReadBoxes(c["cover"]);
  def.walls = c.Has("walls") ? ReadBoxes(c["walls"]) : std::vector<BoxDef>{};

  DataReader waves = c["waves"];
  def.moneyAmount = waves["moneyAmount"].IntOr(2500, 0, INT32_MAX);
  if (def.moneyAmount > kMaxLevelReward)
    waves["moneyAmount"].Fail("a reward of " + std::to_string(def.moneyAmount) + " is more than the win screen counts up (" +
                              std::to_string(kMaxLevelReward) + " at most)");
  DataReader list = waves["waves"];
  if (!list.IsArray()) list.Fail("expected a list of waves");
  for (const DataReader& w : list.Elements()) {
    WaveDef wave;
    DataReader who = w["enemies"];
    if (!who.IsArray() || who.Size() == 0) who.Fail("a wave needs at least one enemy template");
    for (const DataReader& e : who.Elements()) wave.enemies.push_back(soldier(e, true));
    DataReader arms = w["weapons"];
    if (!arms.IsArray() || arms.Size() == 0) arms.Fail("a wave needs at least one weapon template");
    for (const DataReader& a : arms.Elements()) {
      std::string name = a.String(false);
      const ItemDef* item = items.Find(name);
      if (!item || !item->IsWeapon())
        a.Fail("no weapon named '" + name + "' in templates/items.json");
      else if (item->itemClass == ItemClass::RPG)
        a.Fail("an enemy cannot be given a launcher: its explosion hits enemies only, and an enemy never empties it");
      wave.weapons.push_back(name);
    }
    DataReader count = w["count"];
    // The maximum itself is not reached: [2, 5] gives 2, 3 or 4 enemies, and [3, 3] gives 3. The
    // two delays below include theirs.
    wave.countMin = count[size_t{0}].Int(0, 1000);
    wave.countMax = count[size_t{1}].Int(0, 1000);
    if (wave.countMax < wave.countMin) count.Fail("expected [min, max] with max not below min (max is exclusive)");
    engine::Vector2 spawn = w["spawnDelay"].Vec2();
    engine::Vector2 after = w["wavesDelay"].Vec2();
    if (spawn.x < 0 || spawn.y < spawn.x) w["spawnDelay"].Fail("expected [min, max] seconds, 0 <= min <= max");
    if (after.x < 0 || after.y < after.x) w["wavesDelay"].Fail("expected [min, max] seconds, 0 <= min <= max");
    wave.spawnDelayMin = spawn.x;
    wave.spawnDelayMax = spawn.y;
    wave.wavesDelayMin = after.x;
    wave.wavesDelayMax = after.y;
    def.waves.push_back(wave);
  }

  // Every waypoint must be reachable from every spawn point on the mesh the level bakes.
  if (!def.spawnPoints.empty() && def.field.size.x > 0.0f) {
    std::vector<engine::NavBox> obstacles;
    for (const BoxDef& b : def.cover) obstacles.push_back(Nav(b));
    for (const BoxDef& b : def.walls) obstacles.push_back(Nav(b));
    // Baking is most of the data's loading: with `later`, it runs on a thread of its own (where
    // the build has threads) while the other files are read, and its faults are added when
    // `later` is run.
    auto bake = [ground = Nav(def.field), obstacles = std::move(obstacles), spawns = def.spawnPoints,
                 waypoints = def.waypoints] {
      // Works on its own copies of the boxes and points, because with `later` it may still be
      // running after ReadCombat has returned and its locals are gone. It touches no DataReader;
      // faults are left to `report`.
      Reach r;
      engine::NavMeshProbe probe({ground}, obstacles);
      r.ok = probe.ok();
      r.error = probe.error();
      if (r.ok)
        for (const engine::Vector3& s : spawns)
          for (const engine::Vector3& w : waypoints) r.reachable.push_back(probe.Reachable(s, w));
      return r;
    };
    // Holds the readers and the two counts by value, since it may run long after this call. The
    // counts must be those the bake saw, as they rebuild its index into `reachable`.
    auto report = [c, enemies, spawns = def.spawnPoints.size(), waypoints = def.waypoints.size()](const Reach& r) {
      if (!r.ok) {
        c["field"].Fail("nothing walkable comes of the field: " + r.error);
        return;
      }
      for (size_t s = 0; s < spawns; ++s)
        for (size_t w = 0; w < waypoints; ++w)
          if (!r.reachable[s * waypoints + w])
            enemies["waypoints"][w].Fail("waypoint " + std::to_string(w) + " cannot be reached from spawn point " +
                                         std::to_string(s));
    };
    if (later) {
      // A build without threads bakes when `later` runs, so the faults come in the same order.
      const auto policy = engine::Threads::available() ? std::launch::async : std::launch::deferred;
      // The future is shared because std::function needs a callable it can copy, and a std::future
      // can only be moved. Its get waits for the bake, passes on an exception thrown there and may
      // be called once, so a function added to `later` must not be run twice.
      auto result = std::make_shared<std::future<Reach>>(std::async(policy, std::move(bake)));
      later->push_back([result, report] { report(result->get()); });
    } else {
      report(bake());
    }
  }
  return def;
}

}  // namespace game
