/*
 * Plays the game through injected pointer input and keeps the books of the run. Each poll observes
 * the fight and the board, then either injects one queued pointer step or, once the queue is empty
 * and the pause is over, decides on the next move. Taps and drags just append to that queue, so a
 * move spreads over several polls. Merges, purchases, sales and deaths are not reported by the
 * game but inferred, by comparing what is there now with what the last look remembered. Loading a
 * scene must clear that memory, while the report runs on across levels until the final look fills
 * in the closing totals.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshots.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/Cell.h"
#include "game/board/ItemType.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/UIInfo.h"
#include "game/combat/items/Armor.h"
#include "game/combat/items/Item.h"
#include "game/board/ItemThrower.h"

namespace game {

using Template::MoneySystem;

// Starting in 64 bits keeps the whole sum in 64 bits. Starting with 100, paying 30 and earning 20
// in bounties and 50 in reward, with no sales and no later level, gives 140.
int64_t AutoPlayReport::ExpectedMoney() const {
  return int64_t{moneyStart} - paid + int64_t{TrashSell::kRefund} * sales + bounties + reward + moneyLevelStarts;
}

// Uses ordered_json so that the keys come out in the order they are assigned here; plain json
// would sort them. The method is const, so the maps are searched with find rather than operator[],
// which would insert missing kinds.
std::string AutoPlayReport::ToJson() const {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["frames"] = frames;
  j["gameSeconds"] = gameSeconds;
  j["wallSeconds"] = wallSeconds;
  j["taps"] = taps;
  j["purchases"] = purchases;
  j["piecesBought"] = piecesBought;
  j["paid"] = paid;
  j["sales"] = sales;
  j["merges"] = merges;
  j["outcome"] = outcome;
  j["secondsToOutcome"] = secondsToOutcome;
  j["kills"] = kills;
  j["defendersLost"] = defendersLost;
  j["wavesBeaten"] = wavesBeaten;
  for (ItemType kind : {ItemType::Armor, ItemType::Kit, ItemType::Weapon, ItemType::Helmet}) {
    auto t = throws.find(ItemTypeName(kind));
    j["throws"][ItemTypeName(kind)] = t == throws.end() ? 0 : t->second;
  }
  j["shotsFired"]["defenders"] = shotsByDefenders;
  j["shotsFired"]["enemies"] = shotsByEnemies;
  j["moneyFromBounties"] = bounties;
  j["moneyFromReward"] = reward;
  j["moneyStart"] = moneyStart;
  j["moneyLevelStarts"] = moneyLevelStarts;
  j["moneyEnd"] = moneyEnd;
  j["moneyExpected"] = ExpectedMoney();
  // Compares the observed bookkeeping with the real balance. False means that money moved in a way
  // the observers did not book, for instance a piece that appeared after its tap had expired.
  j["moneyAddsUp"] = ExpectedMoney() == moneyEnd;
  j["levels"] = nlohmann::ordered_json::array();
  for (const LevelPlayed& l : levels)
    j["levels"].push_back({{"level", l.level}, {"buildIndex", l.buildIndex}, {"outcome", l.outcome},
                           {"seconds", l.seconds}, {"money", l.money}});
  // Every kind is listed; one that never reached the board reads null.
  for (ItemType kind : {ItemType::Armor, ItemType::Kit, ItemType::Weapon, ItemType::Helmet}) {
    std::string name = ItemTypeName(kind);
    auto level = highestLevel.find(name);
    auto item = highestItem.find(name);
    j["highestLevel"][name] = level == highestLevel.end() ? nlohmann::ordered_json() : nlohmann::ordered_json(level->second);
    j["highestItem"][name] = item == highestItem.end() ? nlohmann::ordered_json() : nlohmann::ordered_json(item->second);
  }
  j["tutorial"] = nlohmann::ordered_json::array();
  // A step whose endedAt is still negative has not ended and is written as null, not as a time.
  for (const TutorialStepPlayed& t : tutorial)
    j["tutorial"].push_back({{"buildIndex", t.buildIndex}, {"hint", t.hint}, {"shownAt", t.shownAt},
                             {"endedAt", t.endedAt < 0.0 ? nlohmann::ordered_json() : nlohmann::ordered_json(t.endedAt)}});
  return j.dump(2) + "\n";
}

namespace {

engine::Vector2 ScreenOfRect(engine::Transform* t) {
  // Overlay canvases place their elements at their screen points.
  return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, t->position());
}

}  // namespace

// Drops what belongs to the old scene. Were the living lists kept, every soldier of the old scene
// would be missing from the new one and be counted as killed or lost. The report and the
// screenshot countdowns carry on.
void AutoPlayer::OnSceneLoaded(engine::Scene&) {
  _lookup.Forget();
  _screens.OnSceneLoaded();
  _tutorial.OnSceneLoaded(_report.tutorial);
  // The balance of the last poll is what the previous scene was left with. It is kept once a board
  // has been observed, so that Observe can book the difference: left with 80 and opening the next
  // level with 100 adds 20 to moneyLevelStarts.
  if (_report.moneyStart >= 0) _moneyLeftWith = _moneyNow;
  _enemiesAlive.clear();
  _defendersAlive.clear();
  _lastThrowTo.clear();
  _levelOutcomeSeen = false;
  _steps.clear();
  _seen.clear();
  _pendingTaps.clear();
  _selling.clear();
  _pause = 30;
}

// Lists the cells with x as the outer loop and y as the inner, leaving out null ones, so the list
// may be shorter than the product of the two counts. TryMerge depends on this order to choose
// which piece receives the other.
std::vector<Cell*> AutoPlayer::Cells(Table& table) const {
  std::vector<Cell*> cells;
  for (int i = 0; i < table.cellsCountX; ++i)
    for (int j = 0; j < table.cellsCountY; ++j)
      if (Cell* c = table.CellAt(i, j)) cells.push_back(c);
  return cells;
}

// Aims at the cell's Point when it has one, otherwise at the cell itself. Without a main camera
// the result is a default Vector2, not an error.
engine::Vector2 AutoPlayer::ScreenOf(Cell& cell) const {
  engine::Camera* cam = engine::Camera::main();
  engine::Transform* at = cell.Point() ? cell.Point() : cell.transform();
  if (!cam) return {};
  engine::Vector3 p = cam->WorldToScreenPoint(at->position());
  return {p.x, p.y};
}

// Books what changed on the board since the last look. Expired taps are dropped before the cells
// are read, so that a late piece is not charged to a tap that had already been given up.
void AutoPlayer::Observe(Table& table) {
  if (_report.moneyStart < 0) _report.moneyStart = MoneySystem::PlayerMoney();
  if (_moneyLeftWith >= 0) {
    // The first look at a later level, before any purchase in it.
    _report.moneyLevelStarts += int64_t{MoneySystem::PlayerMoney()} - _moneyLeftWith;
    _moneyLeftWith = -1;
  }
  while (!_pendingTaps.empty() && _pendingTaps.front().deadline < engine::Time::frameCount()) _pendingTaps.pop_front();

  for (Cell* cell : Cells(table)) {
    MovingObject* piece = cell->MovingObject();
    if (!piece) continue;
    // emplace leaves an existing entry alone, so its stored level is still that of the last look.
    // A stored 1 against a present 2 counts as one merge; a piece seen for the first time starts
    // at its own level and counts as none.
    auto [seen, fresh] = _seen.emplace(piece->GetInstanceID(), Watch{engine::Ref<MovingObject>(piece), piece->Data().value});
    if (!fresh && piece->Data().value > seen->second.level) {
      ++_report.merges;
      if (_report.merges == 1) _screenshotIn = 20;
    }
    seen->second.level = piece->Data().value;
    if (fresh) {
      ++_report.piecesBought;
      // A new piece uses up the oldest waiting tap, and the price is booked only now, so a tap
      // that brought nothing costs nothing in the report. A piece that appears with no tap waiting
      // raises piecesBought but not purchases.
      if (!_pendingTaps.empty()) {
        ++_report.purchases;
        _report.paid += _pendingTaps.front().price;
        _pendingTaps.pop_front();
      }
    }
    if (Item* item = piece->Throwable()) {
      std::string kind = ItemTypeName(item->ItemType);
      auto [it, firstOfKind] = _report.highestLevel.emplace(kind, piece->Data().value);
      // At an equal level the later piece also passes, so highestItem names the most recently
      // looked at piece of the top level.
      if (firstOfKind || piece->Data().value >= it->second) {
        it->second = piece->Data().value;
        _report.highestItem[kind] = item->gameObject()->name();
      }
    }
  }

  // Entries whose piece no longer exists are removed here. A sale is counted when the vanished
  // piece matches one that TrySell put on the list; without a match the piece went some other way
  // and is just forgotten.
  for (auto it = _seen.begin(); it != _seen.end();) {
    if (it->second.piece) {
      ++it;
      continue;
    }
    for (auto sold = _selling.begin(); sold != _selling.end(); ++sold)
      if (sold->piece.IsDestroyed() && sold->piece.life() == it->second.piece.life()) {
        ++_report.sales;
        _selling.erase(sold);
        break;
      }
    it = _seen.erase(it);
  }
}

// The price travels on the release step, because the purchase is awaited from the moment the
// finger comes off. A price of 0 or more marks a purchase to OnPollEvents; a negative one is a
// plain tap.
void AutoPlayer::Tap(engine::Vector2 at, int price) {
  _steps.push_back({Kind::Down, at});
  _steps.push_back({Kind::Up, at, price});
}

// Queues dragFrames + 3 steps, one per poll. With dragFrames at 10 that is a press, ten moves at
// 0.1 to 1.0 of the way, one hold on the target and the release: 13 polls.
void AutoPlayer::DragPath(engine::Vector2 from, engine::Vector2 to) {
  _steps.push_back({Kind::Down, from});
  for (int i = 1; i <= dragFrames; ++i)
    _steps.push_back({Kind::Move, engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(dragFrames))});
  // One more frame held over the target, so the board's hold step finds the cell under it.
  _steps.push_back({Kind::Move, to});
  _steps.push_back({Kind::Up, to});
}

// Queues a drag for the first pair of equal kind and equal level and stops there, since the board
// must be read afresh after the move.
bool AutoPlayer::TryMerge(Table& table) {
  std::vector<Cell*> cells = Cells(table);
  for (size_t a = 0; a < cells.size(); ++a) {
    MovingObject* pa = cells[a]->MovingObject();
    Item* ia = pa ? pa->Throwable() : nullptr;
    // Levels count from 0, so the top one is ItemCount() - 1: with 5 items a piece at 4 has
    // nothing to become and is passed over.
    if (!ia || pa->Data().value >= pa->ItemCount() - 1) continue;
    for (size_t b = a + 1; b < cells.size(); ++b) {
      MovingObject* pb = cells[b]->MovingObject();
      Item* ib = pb ? pb->Throwable() : nullptr;
      if (!ib || ib->ItemType != ia->ItemType || pb->Data().value != pa->Data().value) continue;
      // Drag the later piece onto the earlier one, which receives the merge.
      DragPath(ScreenOf(*cells[b]), ScreenOf(*cells[a]));
      return true;
    }
  }
  return false;
}

// Recognises the button by index 0 and an empty list of alternatives. The result may be null,
// which both callers check before using the price.
SpawnButton* AutoPlayer::WeaponButton(const std::vector<SpawnButton*>& buttons) {
  for (SpawnButton* b : buttons)
    if (b->index == 0 && b->alternatives.empty()) return b;
  return nullptr;
}

// A single weapon on the board answers no, however many soldiers are unarmed, because it should be
// thrown before another is bought. Otherwise one living soldier with an empty hand is enough.
bool AutoPlayer::NeedsWeapon(Table& table) const {
  for (Cell* c : Cells(table))
    if (MovingObject* p = c->MovingObject(); p && p->Throwable() && p->Throwable()->ItemType == ItemType::Weapon)
      return false;
  if (auto* defenders = _lookup.Find<DefenderSpawner>())
    for (const engine::Ref<Soldier>& ref : defenders->Soldiers())
      if (Soldier* d = ref.get(); d && d->IsAlive() && d->Hand() && !d->Hand()->InHandItem()) return true;
  return false;
}

// Queues at most one purchase, and none while an earlier tap still waits for its piece. That keeps
// the pairing in Observe unambiguous: the next new piece belongs to the one tap outstanding.
bool AutoPlayer::TryBuy(Table& table) {
  if (Table::busy || SpawnButton::IsPurchaseWaiting() || !_pendingTaps.empty()) return false;
  bool room = false;
  for (Cell* c : Cells(table)) room = room || c->MovingObject() == nullptr;
  if (!room) return false;
  std::vector<SpawnButton*> buttons = _lookup.FindAll<SpawnButton>();
  if (buttons.empty()) return false;
  // Weapons first while a defender has none and the board holds none to throw.
  if (!_passive && NeedsWeapon(table))
    if (SpawnButton* b = WeaponButton(buttons)) {
      // Short of its price the money waits for it (or a sale makes it up, see TrySell).
      if (!MoneySystem::IsPurchasable(b->price)) return false;
      Tap(ScreenOfRect(b->transform()), b->price);
      return true;
    }
  // Take turns over the buttons the money allows.
  for (size_t k = 0; k < buttons.size(); ++k) {
    // With three buttons and the turn at 2 the order is 2, 0, 1; buying from 0 moves the turn to
    // 1. The modulo also keeps a turn remembered from a scene with more buttons within range.
    SpawnButton* b = buttons[(static_cast<size_t>(_buttonTurn) + k) % buttons.size()];
    if (!MoneySystem::IsPurchasable(b->price)) continue;
    _buttonTurn = static_cast<int>((static_cast<size_t>(_buttonTurn) + k + 1) % buttons.size());
    Tap(ScreenOfRect(b->transform()), b->price);
    return true;
  }
  return false;
}

// Picks one piece to drag to the sale area. A full board gives up its weakest piece of any kind;
// otherwise a spare found for the sake of a weapon takes precedence over the weakest.
bool AutoPlayer::TrySell(Table& table) {
  std::vector<Cell*> cells = Cells(table);
  Cell* weakest = nullptr;
  int pieces = 0;
  for (Cell* c : cells) {
    MovingObject* p = c->MovingObject();
    if (!p) continue;
    ++pieces;
    if (!weakest || p->Data().value < weakest->MovingObject()->Data().value) weakest = c;
  }
  // Sell when the board is full, or when the refund lets it buy again.
  int cheapest = INT32_MAX;
  for (SpawnButton* b : _lookup.FindAll<SpawnButton>())
    cheapest = std::min(cheapest, b->price);
  // A table with no cells also counts as full, but then weakest is null and the check before the
  // drag ends the attempt.
  const bool full = pieces == static_cast<int>(cells.size());
  // Requiring two pieces keeps this rule from selling the last one. With the cheapest button at 50
  // and 45 in hand, it holds if the refund is at least 5.
  const bool refundBuys = pieces >= 2 && !MoneySystem::IsPurchasable(cheapest) &&
                          int64_t{MoneySystem::PlayerMoney()} + TrashSell::kRefund >= cheapest;
  // A defender stands unarmed with no weapon to throw and the money short of one: the pieces no
  // unarmed soldier can use go, weakest first, as long as their refunds make up the price (a
  // fight nobody can join would otherwise wait for ever). What an armed defender could use now
  // has been thrown already: throws are decided before sales.
  Cell* spare = nullptr;
  if (!_passive && NeedsWeapon(table))
    if (SpawnButton* b = WeaponButton(_lookup.FindAll<SpawnButton>());
        b && !MoneySystem::IsPurchasable(b->price)) {
      int others = 0;
      for (Cell* c : cells) {
        MovingObject* p = c->MovingObject();
        if (!p || (p->Throwable() && p->Throwable()->ItemType == ItemType::Weapon)) continue;
        ++others;
        if (!spare || p->Data().value < spare->MovingObject()->Data().value) spare = c;
      }
      // Selling is pointless unless all the other pieces together cover the gap: at a price of 100
      // with 60 in hand, three pieces must bring 40 between them, or none is sold for this reason.
      if (int64_t{MoneySystem::PlayerMoney()} + int64_t{TrashSell::kRefund} * others < b->price) spare = nullptr;
    }
  if (!full && !refundBuys && !spare) return false;
  if (spare && !full) weakest = spare;
  TrashSell* area = _lookup.Find<TrashSell>();
  if (!weakest || !area) return false;
  // A sold piece shrinks for 0.3 s before it goes, so the next sale may begin first: each is
  // counted when its piece goes. A piece still there a second after its drag was refused.
  const int64_t now = engine::Time::frameCount();
  // Only entries whose piece still exists are dropped, after more than 60 frames. One whose piece
  // has already gone must stay, since Observe has yet to match and count it.
  std::erase_if(_selling, [now](const Selling& s) { return s.piece && now - s.since > 60; });
  _selling.push_back({engine::Ref<MovingObject>(weakest->MovingObject()), now});
  DragPath(ScreenOf(*weakest), ScreenOfRect(area->transform()));
  return true;
}

// Aims at the health controller's shot position when there is one, otherwise at the defender's own
// transform. Without a main camera the result is a default Vector2.
engine::Vector2 AutoPlayer::ScreenOf(Defender& defender) const {
  engine::Camera* cam = engine::Camera::main();
  HealthController* h = defender.health.get();
  engine::Transform* at = h && h->ShotPosition() ? h->ShotPosition() : defender.transform();
  if (!cam) return {};
  engine::Vector3 p = cam->WorldToScreenPoint(at->position());
  return {p.x, p.y};
}

// The wait before the next throw to this defender starts when the drag is queued, not when the
// item lands, so the drag's own frames count towards it.
void AutoPlayer::DragToDefender(Cell& from, Defender& to) {
  _lastThrowTo[to.GetInstanceID()] = engine::Time::frameCount();
  DragPath(ScreenOf(from), ScreenOf(to));
}

// Serves the defenders in list order and queues the first useful throw: a weapon for an empty
// hand, then a kit, armor and a helmet. An unarmed defender gets nothing but a weapon.
bool AutoPlayer::TryThrow(Table& table) {
  if (_passive) return false;
  auto* defenders = _lookup.Find<DefenderSpawner>();
  if (!defenders) return false;
  std::vector<Cell*> cells = Cells(table);
  // The cell of the best piece of a kind (highest merge level), if any.
  auto best = [&](ItemType kind, float above) -> Cell* {
    Cell* found = nullptr;
    for (Cell* c : cells) {
      MovingObject* p = c->MovingObject();
      Item* item = p ? p->Throwable() : nullptr;
      if (!item || item->ItemType != kind) continue;
      // The threshold applies to items that are Armor; anything else ignores it. Among those that
      // pass, the merge level decides, not the resistance.
      if (auto* a = dynamic_cast<Armor*>(item); a && a->Resistance() <= above) continue;
      if (!found || p->Data().value > found->MovingObject()->Data().value) found = c;
    }
    return found;
  };
  const int64_t now = engine::Time::frameCount();
  for (const engine::Ref<Soldier>& ref : defenders->Soldiers()) {
    auto* d = dynamic_cast<Defender*>(ref.get());
    if (!d || !d->IsAlive() || d->turn().IsActive() || d->turnBack().IsActive()) continue;
    // Leaves 100 frames between throws to the same defender, so that one still under way is not
    // repeated: after a throw at frame 500 the next is considered from frame 600.
    if (auto last = _lastThrowTo.find(d->GetInstanceID()); last != _lastThrowTo.end() && now - last->second < 100) continue;
    Hand* hand = d->Hand();
    HealthController* h = d->health.get();
    if (!hand || !h) continue;
    if (!hand->InHandItem()) {
      if (Cell* c = best(ItemType::Weapon, -1.0f)) {
        DragToDefender(*c, *d);
        return true;
      }
      continue;
    }
    // Below six tenths of full health, tested without a division: 59 of 100 gives 590 < 600 and
    // asks for a kit, while 60 gives 600 and does not.
    if (h->currentHP() * 10 < h->maxHP() * 6)
      if (Cell* c = best(ItemType::Kit, -1.0f)) {
        DragToDefender(*c, *d);
        return true;
      }
    // Nothing worn counts as 0. The small margin added below keeps an equal piece from being
    // thrown: with 0.3 worn the bar is 0.301, so another 0.3 is refused.
    const float armor = h->currentArmor() ? h->currentArmor()->Resistance() : 0.0f;
    if (Cell* c = best(ItemType::Armor, armor + 0.001f)) {
      DragToDefender(*c, *d);
      return true;
    }
    const float helmet = h->currentHelmet() ? h->currentHelmet()->Resistance() : 0.0f;
    if (Cell* c = best(ItemType::Helmet, helmet + 0.001f)) {
      DragToDefender(*c, *d);
      return true;
    }
  }
  return false;
}

// Compares the living soldiers with those of the last call, so it has to run on every poll with a
// board. The first call after a scene load finds empty lists and counts no deaths.
void AutoPlayer::ObserveFight() {
  auto* enemies = _lookup.Find<EnemySpawner>();
  auto* defenders = _lookup.Find<DefenderSpawner>();
  if (enemies) {
    // A soldier that left the living list since the last frame has died.
    std::unordered_map<int64_t, int> alive;
    int atCover = 0;
    for (const engine::Ref<Soldier>& ref : enemies->Soldiers())
      if (auto* e = dynamic_cast<Enemy*>(ref.get())) {
        // The bounty is remembered while the enemy lives, because by the time it is missed the
        // object may no longer be there to ask.
        alive[e->GetInstanceID()] = e->currency;
        // At cover, with its bar up (bars show once an enemy has come a fifth of the way).
        UIInfo* bar = e->ui.get();
        atCover += e->IsStopped() && e->target && bar && bar->transform()->localScale().x > 0.0f ? 1 : 0;
      }
    for (const auto& [id, bounty] : _enemiesAlive)
      if (!alive.count(id)) {
        ++_report.kills;
        _report.bounties += bounty;
        if (_report.kills == 1) _ragdollShotIn = 45;
      }
    _enemiesAlive = std::move(alive);
    if (!_coverShot && atCover >= 1) {
      _coverShot = true;
      engine::Screenshots::Capture("cover");
    }
    _report.wavesBeaten = enemies->WavesBeaten();
  }
  if (defenders) {
    std::unordered_map<int64_t, bool> alive;
    for (const engine::Ref<Soldier>& ref : defenders->Soldiers())
      if (Soldier* s = ref.get()) alive[s->GetInstanceID()] = true;
    for (const auto& [id, yes] : _defendersAlive)
      if (!alive.count(id)) ++_report.defendersLost;
    _defendersAlive = std::move(alive);
  }
  if (auto* thrower = _lookup.Find<ItemThrower>()) {
    int total = 0;
    for (ItemType kind : {ItemType::Armor, ItemType::Kit, ItemType::Weapon, ItemType::Helmet}) {
      const int n = thrower->Throws(static_cast<int>(kind));
      _report.throws[ItemTypeName(kind)] = n;
      total += n;
    }
    // The first throw starts both countdowns. The flag stays set when a scene loads, so later
    // levels do not take these pictures again.
    if (total >= 1 && _throwShotIn < 0 && _panelShotIn < 0 && !_firstThrowSeen) {
      _firstThrowSeen = true;
      _throwShotIn = 12;
      _panelShotIn = 150;
    }
  }
  _report.shotsByDefenders = CombatStats::defenderShots;
  _report.shotsByEnemies = CombatStats::enemyShots;

  const Template::EUIState state = Template::UIConteroller::CurrentState();
  // Each level's outcome once: the last one is the run's; the rewards of every won level add up.
  if (!_levelOutcomeSeen && (state == Template::EUIState::Win || state == Template::EUIState::Lose)) {
    _levelOutcomeSeen = true;
    _report.outcome = state == Template::EUIState::Win ? "win" : "loss";
    _report.secondsToOutcome = engine::Time::timeAsDouble();
    if (state == Template::EUIState::Win) _report.reward += EnemySpawner::Amount();
    _outcomeShotIn = 90;
    _outcomeShown = false;
  }
  // A negative counter is idle, and the capture comes as it falls below 0. One set to 12 above is
  // ticked in the same call and captures 12 calls later.
  auto tick = [](int& in, const char* name) {
    if (in >= 0 && --in < 0) engine::Screenshots::Capture(name);
  };
  tick(_throwShotIn, "throw");
  tick(_panelShotIn, "panel");
  tick(_ragdollShotIn, "ragdoll");
  if (_outcomeShotIn >= 0 && --_outcomeShotIn < 0) {
    engine::Screenshots::Capture("outcome");
    _outcomeShown = true;
  }
}

// Queues at most one move and returns whether it did; on false the caller pauses before asking
// again. A hint that says to wait blocks the ordinary moves too. Otherwise they are tried in the
// order merge, throw, buy, sell, stopping at the first that queues something.
bool AutoPlayer::Decide(Table& table) {
  // A tutorial hint on screen: make the move it shows.
  const TutorialPilot::Move hinted = _tutorial.Next(table);
  if (hinted.kind == TutorialPilot::Move::Kind::Wait) return false;
  if (hinted.kind == TutorialPilot::Move::Kind::Tap) {
    Tap(hinted.from, hinted.price);
    return true;
  }
  if (hinted.kind == TutorialPilot::Move::Kind::Drag) {
    DragPath(hinted.from, hinted.to);
    return true;
  }
  return TryMerge(table) || (!TutorialPilot::ThrowsRefused() && TryThrow(table)) || TryBuy(table) || TrySell(table);
}

void AutoPlayer::OnPollEvents() {
  // Read before any early return, because OnSceneLoaded takes this value as the balance the old
  // scene was left with.
  _moneyNow = MoneySystem::PlayerMoney();
  Table* table = _lookup.Find<Table>();
  // Comes before the screens are handled, so that an outcome or a last death is booked even on a
  // poll that ends there.
  if (table) ObserveFight();
  if (_screens.Step(_play)) return;
  if (!table || !_screens.FightReady()) {
    // The fight ended mid-move: the finger comes off, and the move is dropped.
    if (_held) engine::Input::InjectPointerUp(_heldAt);
    _held = false;
    _steps.clear();
    return;
  }
  Observe(*table);
  _tutorial.Observe(_report.tutorial);

  if (_screenshotIn >= 0 && --_screenshotIn < 0) engine::Screenshots::Capture("merge");

  // Up to here the poll just watches, so the report is also kept when the player is not playing.
  if (!_play) return;
  if (!_steps.empty()) {
    Step s = _steps.front();
    _steps.pop_front();
    // The pointer is moved first, so that a press or release happens at the step's own position.
    // _held and _heldAt then remember an unfinished press, which must be released if the fight
    // ends before the queue does.
    engine::Input::InjectPointerMove(s.at);
    if (s.kind == Kind::Down) engine::Input::InjectPointerDown(s.at);
    if (s.kind == Kind::Up) engine::Input::InjectPointerUp(s.at);
    _held = s.kind != Kind::Up;
    _heldAt = s.at;
    if (s.price >= 0) {
      ++_report.taps;
      // The piece has 60 frames to appear. After that Observe gives the tap up, which also lets
      // TryBuy try again.
      _pendingTaps.push_back({s.price, engine::Time::frameCount() + 60});
    }
    if (_steps.empty()) _pause = pauseFrames;
    return;
  }
  if (_pause > 0) {
    --_pause;
    return;
  }
  // Waits for the board's animation to end before choosing, as positions and pieces read now could
  // change before the drag arrives. Steps already queued are not held up by this.
  if (table->inAnimation) return;
  if (!Decide(*table)) _pause = pauseFrames;
}

void AutoPlayer::CaptureEnd() {
  _endCaptured = true;
  engine::Screenshots::Capture("end");
}

// Takes a last look before reading the closing balance, so that changes since the last poll are
// booked and ExpectedMoney can be compared with moneyEnd. The board may be gone by now; the fight
// is observed regardless.
void AutoPlayer::Finish() {
  if (Table* table = _lookup.Find<Table>()) Observe(*table);
  ObserveFight();
  _report.moneyEnd = MoneySystem::PlayerMoney();
  _report.frames = engine::Time::frameCount();
  _report.gameSeconds = engine::Time::timeAsDouble();
  _report.levels = _screens.played();
}

}  // namespace game
