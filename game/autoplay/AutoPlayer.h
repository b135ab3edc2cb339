#pragma once
// The bot: plays a level through the real pointer input only. Each frame, before the input
// step, it may queue pointer events at the screen points of the buy buttons, the cells and the
// sell area (found through the camera and the rectangle transforms), as a finger would:
//   - merge: drag a piece onto an equal piece of the same kind and merge level;
//   - buy: tap an affordable buy button while the board has room and takes purchases;
//   - sell: when the board is full, or when the refund lets it buy again, drag its weakest
//     piece onto the sell area; and when an unarmed defender waits for a weapon the money
//     cannot pay, sell pieces other than weapons until it can;
//   - throw: drag the best weapon onto an unarmed (or emptied) defender, armor and helmets
//     better than what they wear onto armed ones, med kits onto the wounded.
// With `passive` it never throws, so the level is lost: a loss can be shown.
// It keeps its own tally from what it sees on the board (pieces appearing and going), so the
// report's money sum is a check of the game, not a copy of it. Without `play` it only watches:
// the tally and the screenshots, no input. The screens (start, win, lose) are its ScreenPilot's;
// the board is played only while the fight runs with the overlay in place.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/autoplay/SceneLookup.h"
#include "game/autoplay/TutorialPilot.h"
#include "game/autoplay/ScreenPilot.h"

namespace game {

class Cell;
class Defender;
class MovingObject;
class SpawnButton;
class Table;

struct AutoPlayReport {
  int taps = 0;           // buy taps made
  int purchases = 0;      // buy taps that brought a piece
  int piecesBought = 0;   // pieces that appeared on the board
  int64_t paid = 0;       // prices of the bought pieces
  int sales = 0;
  int merges = 0;
  int moneyStart = -1;
  int moneyEnd = -1;
  // Each later level starts with its own money: the sum of those starts less what the player had
  // when leaving the level before.
  int64_t moneyLevelStarts = 0;
  std::map<std::string, int> highestLevel;  // by kind, merge level counted from 0
  std::map<std::string, std::string> highestItem;
  // The fight.
  std::string outcome = "none";  // "win", "loss" or "none"
  double secondsToOutcome = -1.0;
  int kills = 0;
  int defendersLost = 0;
  std::map<std::string, int> throws;  // by kind, as the thrower counts them
  int64_t shotsByDefenders = 0;
  int64_t shotsByEnemies = 0;
  int64_t bounties = 0;
  int64_t reward = 0;
  int wavesBeaten = 0;
  int64_t frames = 0;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  uint64_t seed = 0;
  std::vector<LevelPlayed> levels;  // every level played, in order
  std::vector<TutorialStepPlayed> tutorial;  // the tutorial's hints, in order

  // moneyStart - paid + 50 * sales + bounties + reward + moneyLevelStarts, which the money at the
  // end must equal.
  int64_t ExpectedMoney() const;
  std::string ToJson() const;
};

class AutoPlayer : public engine::Subsystem {
 public:
  explicit AutoPlayer(bool play = true, bool passive = false) : _play(play), _passive(passive) {}

  // Before the input step: the events queued now are this frame's input.
  void OnPollEvents() override;
  void OnSceneLoaded(engine::Scene&) override;

  // Asks for the "end" screenshot, drawn by the frame being stepped next.
  void CaptureEnd();
  bool endCaptured() const { return _endCaptured; }
  // Takes the final tally into the report.
  void Finish();
  const AutoPlayReport& report() const { return _report; }
  ScreenPilot& screens() { return _screens; }
  // The level was won or lost, and the outcome's picture has been asked for: the run may end.
  bool outcomeShown() const { return _outcomeShown; }
  // Frames to wait between two moves, so each one settles (the spawn pop takes 12).
  int pauseFrames = 12;
  // Frames of finger motion in a drag.
  int dragFrames = 8;

 private:
  enum class Kind { Down, Move, Up };
  struct Step {
    Kind kind;
    engine::Vector2 at;
    int price = -1;  // the release of a buy tap: the price it should cost
  };
  struct PendingTap {
    int price;
    int64_t deadline;  // a tap that brings no piece by this frame was refused
  };
  struct Watch {
    engine::Ref<MovingObject> piece;
    int level = 0;
  };

  void Observe(Table& table);
  bool Decide(Table& table);
  bool TryMerge(Table& table);
  bool TryBuy(Table& table);
  bool TrySell(Table& table);
  // A living defender is unarmed and the board holds no weapon to throw it.
  bool NeedsWeapon(Table& table) const;
  static SpawnButton* WeaponButton(const std::vector<SpawnButton*>& buttons);
  bool TryThrow(Table& table);
  void ObserveFight();
  void DragToDefender(Cell& from, Defender& to);
  engine::Vector2 ScreenOf(Defender& defender) const;
  void Tap(engine::Vector2 at, int price);
  void DragPath(engine::Vector2 from, engine::Vector2 to);
  std::vector<Cell*> Cells(Table& table) const;
  engine::Vector2 ScreenOf(Cell& cell) const;

  bool _play;
  bool _passive;
  mutable SceneLookup _lookup;  // a cache: looking up changes nothing the bot decides
  ScreenPilot _screens;
  TutorialPilot _tutorial;
  int _moneyNow = 0;        // the money at this frame
  int _moneyLeftWith = -1;  // the money when the last level was left; -1 until one was
  bool _held = false;  // a move's press is down
  engine::Vector2 _heldAt;
  std::deque<Step> _steps;
  int _pause = 30;  // the first move waits for the board's first frames
  AutoPlayReport _report;
  // Pieces on the board by id, with the level last seen: a piece whose level rises has received
  // a merge, whoever made it (the bot or a player's finger).
  std::unordered_map<int64_t, Watch> _seen;
  std::deque<PendingTap> _pendingTaps;  // buy taps waiting for their piece
  struct Selling {
    engine::Ref<MovingObject> piece;
    int64_t since;  // the frame its drag was queued
  };
  std::vector<Selling> _selling;  // pieces dragged to the sell area
  int _screenshotIn = -1;          // frames until the "merge" screenshot
  int _buttonTurn = 0;
  bool _endCaptured = false;
  // The fight as seen: soldiers alive last frame (by id) and what they were.
  std::unordered_map<int64_t, int> _enemiesAlive;  // id -> bounty
  std::unordered_map<int64_t, bool> _defendersAlive;
  std::unordered_map<int64_t, int64_t> _lastThrowTo;  // defender id -> frame
  int _throwShotIn = -1, _panelShotIn = -1, _ragdollShotIn = -1, _outcomeShotIn = -1;
  bool _coverShot = false;
  bool _firstThrowSeen = false;
  bool _outcomeShown = false;
  bool _levelOutcomeSeen = false;  // this scene's outcome was taken into the report
};

}  // namespace game
