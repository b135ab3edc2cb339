#include "tests/tools/soak/SoakInvariants.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextGraphic.h"
#include "framework/monetization/GameCurrnecy.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/Cell.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/combat/Detector.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/RigController.h"
#include "game/combat/Soldier.h"
#include "game/combat/Spawner.h"
#include "game/combat/WayPoint.h"

namespace soak {
namespace {

std::string Named(const engine::Object* o) {
  std::string name;
  if (auto* go = dynamic_cast<const engine::GameObject*>(o)) name = go->name();
  if (auto* c = dynamic_cast<const engine::Component*>(o); c && c->gameObject()) name = c->gameObject()->name();
  return "'" + name + "' #" + std::to_string(o->GetInstanceID());
}

}  // namespace

int64_t ObjectsIn(const engine::Scene& scene) {
  int64_t n = 0;
  scene.ForEachObject([&](engine::GameObject& go) { n += 1 + static_cast<int64_t>(go.componentCount()); }, true);
  return n;
}

template <class T>
std::vector<engine::Ref<T>> RefsTo(const std::vector<T*>& found) {
  return std::vector<engine::Ref<T>>(found.begin(), found.end());
}

SceneParts SceneParts::Of(const engine::Scene& scene) {
  SceneParts p;
  p.table.Reset(scene.FindObjectOfType<game::Table>(true));
  p.spawners = RefsTo(scene.FindObjectsOfType<game::Spawner>(true));
  p.waypoints = RefsTo(scene.FindObjectsOfType<game::WayPoint>(true));
  p.buttons = RefsTo(scene.FindObjectsOfType<game::SpawnButton>(true));
  p.sellAreas = RefsTo(scene.FindObjectsOfType<game::TrashSell>(true));
  return p;
}

// ---- board -------------------------------------------------------------------------------------

std::vector<Fault> CheckBoard(const engine::Scene& scene, const SceneParts& parts) {
  std::vector<Fault> faults;
  auto fault = [&](std::string what) { faults.push_back({"board", std::move(what)}); };
  game::Table* table = parts.table.get();
  if (!table) return faults;
  std::unordered_map<const game::Cell*, std::pair<int, int>> cells;  // the board's cells, by place
  for (int i = 0; i < table->cellsCountX; ++i)
    for (int j = 0; j < table->cellsCountY; ++j)
      if (game::Cell* c = table->CellAt(i, j)) cells[c] = {i, j};
  auto place = [&](const game::Cell* c) {
    if (!c) return std::string("no cell");
    auto it = cells.find(c);
    if (it == cells.end()) return "a cell off the board " + Named(c);
    return "cell (" + std::to_string(it->second.first) + "," + std::to_string(it->second.second) + ")";
  };

  std::unordered_map<const game::MovingObject*, const game::Cell*> holder;
  for (const auto& [cell, at] : cells) {
    game::MovingObject* piece = cell->MovingObject();
    if (!piece) continue;
    const std::string where = place(cell);
    if (auto [it, fresh] = holder.emplace(piece, cell); !fresh)
      fault("piece " + Named(piece) + " is held by " + where + " and by " + place(it->second));
    if (piece->lastCell() != cell)
      fault(where + " holds piece " + Named(piece) + ", which names " + place(piece->lastCell()));
    if (!piece->gameObject()->activeInHierarchy()) fault(where + " holds piece " + Named(piece) + ", which is hidden");
    // At rest, or gliding home, a piece heads for its cell's point; held by the finger it does not.
    const engine::Transform* point = cell->Point() ? cell->Point() : cell->transform();
    if (piece->haveTarget && (piece->target - point->position()).magnitude() > 1e-3f)
      fault(where + " holds piece " + Named(piece) + ", which heads elsewhere");
  }
  for (game::MovingObject* piece : scene.FindObjectsOfType<game::MovingObject>(true)) {
    const game::Cell* named = piece->lastCell();
    if (!named) continue;
    if (!cells.count(named))
      fault("piece " + Named(piece) + " names " + place(named));
    else if (named->MovingObject() != piece)
      fault("piece " + Named(piece) + " names " + place(named) + ", which holds " +
            (named->MovingObject() ? "piece " + Named(named->MovingObject()) : std::string("nothing")));
  }
  return faults;
}

// ---- soldiers ----------------------------------------------------------------------------------

std::vector<Fault> CheckSoldiers(const SceneParts& parts) {
  std::vector<Fault> faults;
  auto fault = [&](std::string what) { faults.push_back({"soldiers", std::move(what)}); };
  std::unordered_set<const game::WayPoint*> held;
  // A dead body does nothing with what it still names; it is cleared 5.3 s after the death. The
  // living are those the spawners list (a dead one listed is a fault of its own, below).
  std::vector<game::Soldier*> living;
  for (const engine::Ref<game::Spawner>& spawner : parts.spawners)
    if (spawner)
      for (const engine::Ref<game::Soldier>& ref : spawner->Soldiers())
        if (game::Soldier* s = ref.get(); s && s->IsAlive()) living.push_back(s);
  for (game::Soldier* s : living) {
    // Named only when a fault is said: the checks run every frame.
    auto who = [s] { return "soldier " + Named(s); };
    game::Detector* d = s->_detector.get();
    // While its target check runs, a soldier's target follows what it sees, and a destroyed one
    // means a death it missed. One that stood down (turning to take a throw, or disarmed as the
    // fight ended) keeps the last target it had, which reads as none once that body goes.
    const bool engaged = s->CoroutineShootChecker.IsRunning();
    auto state = [s, d] {
      return std::string(" (") + (s->shoot ? "shooting" : "not shooting") + ", " +
             (d && d->update ? "looking" : "not looking") + ")";
    };
    if (engaged && s->CurrentTarget.IsDestroyed()) fault(who() + " targets a destroyed soldier" + state());
    if (s->_spawner.IsDestroyed()) fault(who() + " belongs to a destroyed spawner");
    if (d) {
      // The death event makes a detector forget the dead, whether it scans or not.
      if (d->Enemy.IsDestroyed()) fault(who() + "'s detector sees a destroyed soldier");
      if (game::Soldier* seen = d->Enemy.get(); seen && !seen->IsAlive())
        fault(who() + "'s detector sees the dead soldier " + Named(seen));
    }
    // The rig's aim follows a target's shot position only once the aim pose has turned, so it
    // may hold a body's place for a while; its own aim target must stay.
    if (game::RigController* r = s->rigController.get(); r && r->target.IsDestroyed())
      fault(who() + "'s aim target was destroyed");
    if (auto* e = dynamic_cast<game::Enemy*>(s)) {
      if (e->target.IsDestroyed()) fault(who() + " holds a destroyed waypoint");
      if (e->oldTarget.IsDestroyed()) fault(who() + " left a destroyed waypoint");
      if (const game::WayPoint* w = e->target.get()) held.insert(w);
      if (const game::WayPoint* w = e->oldTarget.get()) held.insert(w);
    }
  }
  for (const engine::Ref<game::Spawner>& ref : parts.spawners) {
    game::Spawner* spawner = ref.get();
    if (!spawner) continue;
    for (const engine::Ref<game::Soldier>& ref : spawner->Soldiers()) {
      if (ref.IsDestroyed())
        fault("spawner " + Named(spawner) + " lists a destroyed soldier");
      else if (game::Soldier* s = ref.get(); s && !s->IsAlive())
        fault("spawner " + Named(spawner) + " lists the dead soldier " + Named(s) + " among the living");
    }
    if (spawner->otherSideSpawner.IsDestroyed()) fault("spawner " + Named(spawner) + " faces a destroyed spawner");
  }
  for (const engine::Ref<game::WayPoint>& ref : parts.waypoints)
    if (game::WayPoint* w = ref.get(); w && w->IsBuisy() && !held.count(w)) fault("waypoint " + Named(w) + " is busy, but no living enemy holds it or walks to it");
  return faults;
}

// ---- money -------------------------------------------------------------------------------------

void MoneyLedger::OnSceneLoaded(const engine::Scene& scene) {
  *this = MoneyLedger{};
  _counter.Reset(scene.FindObjectOfType<Template::GameCurrnecy>(true));
  if (!_counter) return;
  auto asset = Template::StartLevelCurrency::Load();
  std::optional<int32_t> start = asset ? asset->ForBuildIndex(scene.buildIndex()) : std::nullopt;
  if (!start) return;  // the counter refuses such a level itself, with an error
  _level = true;
  _start = *start;
}

std::vector<Fault> MoneyLedger::Check(const SceneParts& parts) {
  if (!_level) return {};
  for (const engine::Ref<game::SpawnButton>& ref : parts.buttons) {
    game::SpawnButton* b = ref.get();
    if (!b) continue;
    int& counted = _purchases[b->GetInstanceID()];
    _paid += int64_t{b->Purchases() - counted} * b->price;
    counted = b->Purchases();
  }
  for (const engine::Ref<game::TrashSell>& ref : parts.sellAreas) {
    game::TrashSell* area = ref.get();
    if (!area) continue;
    int& counted = _sales[area->GetInstanceID()];
    _refunds += int64_t{area->Sold() - counted} * game::TrashSell::kRefund;
    counted = area->Sold();
  }
  // An enemy seen alive (its spawner lists it) that has died since paid its bounty as it died.
  for (const engine::Ref<game::Spawner>& spawner : parts.spawners)
    if (spawner)
      for (const engine::Ref<game::Soldier>& s : spawner->Soldiers())
        if (auto* e = dynamic_cast<game::Enemy*>(s.get()); e && e->IsAlive()) _living.emplace(e->GetInstanceID(), e);
  for (auto it = _living.begin(); it != _living.end();) {
    game::Enemy* e = it->second.get();
    if (e && e->IsAlive()) {
      ++it;
      continue;
    }
    if (e) _bounties += e->currency;
    it = _living.erase(it);
  }
  // The reward is paid in the frame the win screen is asked for.
  if (!_won && Template::UIConteroller::CurrentState() == Template::EUIState::Win) {
    _won = true;
    _reward = game::EnemySpawner::Amount();
  }
  // The counter takes the level's starting money as it wakes, with the overlay (the start tap).
  const Template::GameCurrnecy* shown = _counter.get();
  if (!shown || !shown->IsAwake()) return {};
  const int64_t counter = Template::MoneySystem::PlayerMoney();
  if (counter == Expected()) return {};
  Fault f{"money", "the counter has " + std::to_string(counter) + ", the tally " + std::to_string(Expected()) +
                       " (start " + std::to_string(_start) + " - paid " + std::to_string(_paid) + " + sales " +
                       std::to_string(_refunds) + " + bounties " + std::to_string(_bounties) + " + reward " +
                       std::to_string(_reward) + ")"};
  // Said once: from here on the tally follows the counter, so a later fault is a new one.
  _start += counter - Expected();
  return {f};
}

// ---- objects -----------------------------------------------------------------------------------

std::vector<Fault> ObjectCount::OnSceneBuilt(const engine::Scene& scene) {
  const int64_t inScene = ObjectsIn(scene);
  const int64_t outside = engine::Object::liveCount() - inScene;
  ++_loads;
  Range& r = _byIndex[scene.buildIndex()];
  r.least = std::min(r.least, inScene);
  r.most = std::max(r.most, inScene);
  if (_baseline < 0) {
    _baseline = outside;
    return {};
  }
  if (outside == _baseline) return {};
  Fault f{"objects", std::to_string(outside) + " objects live outside the scene at the load of build index " +
                         std::to_string(scene.buildIndex()) + ", " + std::to_string(_baseline) + " at the first load"};
  return {f};
}

}  // namespace soak
