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
#include "game/combat/items/Item.h"

namespace game {

using Template::MoneySystem;

int64_t AutoPlayReport::ExpectedMoney() const {
  return int64_t{moneyStart} - paid + int64_t{TrashSell::kRefund} * sales + moneyLevelStarts;
}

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
  j["moneyStart"] = moneyStart;
  j["moneyLevelStarts"] = moneyLevelStarts;
  j["moneyEnd"] = moneyEnd;
  j["moneyExpected"] = ExpectedMoney();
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
  return j.dump(2) + "\n";
}

namespace {

Table* FindTable() {
  if (!engine::SceneManager::HasActiveScene()) return nullptr;
  return engine::SceneManager::GetActiveScene().FindObjectOfType<Table>();
}

engine::Vector2 ScreenOfRect(engine::Transform* t) {
  // Overlay canvases place their elements at their screen points.
  return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, t->position());
}

}  // namespace

void AutoPlayer::OnSceneLoaded(engine::Scene&) {
  _screens.OnSceneLoaded();
  if (_report.moneyStart >= 0) _moneyLeftWith = _moneyNow;
  _steps.clear();
  _seen.clear();
  _pendingTaps.clear();
  _selling.Reset();
  _pause = 30;
}

std::vector<Cell*> AutoPlayer::Cells(Table& table) const {
  std::vector<Cell*> cells;
  for (int i = 0; i < table.cellsCountX; ++i)
    for (int j = 0; j < table.cellsCountY; ++j)
      if (Cell* c = table.CellAt(i, j)) cells.push_back(c);
  return cells;
}

engine::Vector2 AutoPlayer::ScreenOf(Cell& cell) const {
  engine::Camera* cam = engine::Camera::main();
  engine::Transform* at = cell.Point() ? cell.Point() : cell.transform();
  if (!cam) return {};
  engine::Vector3 p = cam->WorldToScreenPoint(at->position());
  return {p.x, p.y};
}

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
    auto [seen, fresh] = _seen.emplace(piece->GetInstanceID(), Watch{engine::Ref<MovingObject>(piece), piece->Data().value});
    if (!fresh && piece->Data().value > seen->second.level) {
      ++_report.merges;
      if (_report.merges == 1) _screenshotIn = 20;
    }
    seen->second.level = piece->Data().value;
    if (fresh) {
      ++_report.piecesBought;
      if (!_pendingTaps.empty()) {
        ++_report.purchases;
        _report.paid += _pendingTaps.front().price;
        _pendingTaps.pop_front();
      }
    }
    if (Item* item = piece->Throwable()) {
      std::string kind = ItemTypeName(item->ItemType);
      auto [it, firstOfKind] = _report.highestLevel.emplace(kind, piece->Data().value);
      if (firstOfKind || piece->Data().value >= it->second) {
        it->second = piece->Data().value;
        _report.highestItem[kind] = item->gameObject()->name();
      }
    }
  }

  for (auto it = _seen.begin(); it != _seen.end();) {
    if (it->second.piece) {
      ++it;
      continue;
    }
    if (_selling.IsDestroyed() && _selling.life() == it->second.piece.life()) {
      ++_report.sales;
      _selling.Reset();
    }
    it = _seen.erase(it);
  }
}

void AutoPlayer::Tap(engine::Vector2 at, int price) {
  _steps.push_back({Kind::Down, at});
  _steps.push_back({Kind::Up, at, price});
}

void AutoPlayer::DragPath(engine::Vector2 from, engine::Vector2 to) {
  _steps.push_back({Kind::Down, from});
  for (int i = 1; i <= dragFrames; ++i)
    _steps.push_back({Kind::Move, engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(dragFrames))});
  // One more frame held over the target, so the board's hold step finds the cell under it.
  _steps.push_back({Kind::Move, to});
  _steps.push_back({Kind::Up, to});
}

bool AutoPlayer::TryMerge(Table& table) {
  std::vector<Cell*> cells = Cells(table);
  for (size_t a = 0; a < cells.size(); ++a) {
    MovingObject* pa = cells[a]->MovingObject();
    Item* ia = pa ? pa->Throwable() : nullptr;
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

bool AutoPlayer::TryBuy(Table& table) {
  if (Table::busy || SpawnButton::IsPurchaseWaiting() || !_pendingTaps.empty()) return false;
  bool room = false;
  for (Cell* c : Cells(table)) room = room || c->MovingObject() == nullptr;
  if (!room) return false;
  std::vector<SpawnButton*> buttons = engine::SceneManager::GetActiveScene().FindObjectsOfType<SpawnButton>();
  if (buttons.empty()) return false;
  // Take turns over the buttons the money allows.
  for (size_t k = 0; k < buttons.size(); ++k) {
    SpawnButton* b = buttons[(static_cast<size_t>(_buttonTurn) + k) % buttons.size()];
    if (!MoneySystem::IsPurchasable(b->price)) continue;
    _buttonTurn = static_cast<int>((static_cast<size_t>(_buttonTurn) + k + 1) % buttons.size());
    Tap(ScreenOfRect(b->transform()), b->price);
    return true;
  }
  return false;
}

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
  for (SpawnButton* b : engine::SceneManager::GetActiveScene().FindObjectsOfType<SpawnButton>())
    cheapest = std::min(cheapest, b->price);
  const bool full = pieces == static_cast<int>(cells.size());
  const bool refundBuys = pieces >= 2 && !MoneySystem::IsPurchasable(cheapest) &&
                          int64_t{MoneySystem::PlayerMoney()} + TrashSell::kRefund >= cheapest;
  if (!full && !refundBuys) return false;
  TrashSell* area = engine::SceneManager::GetActiveScene().FindObjectOfType<TrashSell>();
  if (!weakest || !area) return false;
  _selling.Reset(weakest->MovingObject());
  DragPath(ScreenOf(*weakest), ScreenOfRect(area->transform()));
  return true;
}

bool AutoPlayer::Decide(Table& table) { return TryMerge(table) || TryBuy(table) || TrySell(table); }

void AutoPlayer::OnPollEvents() {
  _moneyNow = MoneySystem::PlayerMoney();
  if (_screens.Step(_play)) return;
  Table* table = FindTable();
  if (!table || !_screens.FightReady()) {
    // The fight ended mid-move: the finger comes off, and the move is dropped.
    if (_held) engine::Input::InjectPointerUp(_heldAt);
    _held = false;
    _steps.clear();
    return;
  }
  Observe(*table);

  if (_screenshotIn >= 0 && --_screenshotIn < 0) engine::Screenshots::Capture("merge");

  if (!_play) return;
  if (!_steps.empty()) {
    Step s = _steps.front();
    _steps.pop_front();
    engine::Input::InjectPointerMove(s.at);
    if (s.kind == Kind::Down) engine::Input::InjectPointerDown(s.at);
    if (s.kind == Kind::Up) engine::Input::InjectPointerUp(s.at);
    _held = s.kind != Kind::Up;
    _heldAt = s.at;
    if (s.price >= 0) {
      ++_report.taps;
      _pendingTaps.push_back({s.price, engine::Time::frameCount() + 60});
    }
    if (_steps.empty()) _pause = pauseFrames;
    return;
  }
  if (_pause > 0) {
    --_pause;
    return;
  }
  if (table->inAnimation) return;
  if (!Decide(*table)) _pause = pauseFrames;
}

void AutoPlayer::CaptureEnd() {
  _endCaptured = true;
  engine::Screenshots::Capture("end");
}

void AutoPlayer::Finish() {
  if (Table* table = FindTable()) Observe(*table);
  _report.moneyEnd = MoneySystem::PlayerMoney();
  _report.frames = engine::Time::frameCount();
  _report.gameSeconds = engine::Time::timeAsDouble();
  _report.levels = _screens.played();
}

}  // namespace game
