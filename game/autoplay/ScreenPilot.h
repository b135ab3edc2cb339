#pragma once
// The bot's part that goes through the game's screens as a player does: on the start screen it
// taps start, and once a level is won or lost and its screen has played in, it taps claim or
// restart, until the levels it was asked to play are done. It keeps one record per level played
// and takes the screens' screenshots ("start", "overlay", "win", "lose": the first of each).
//
// The bot calls Step before the input step each frame; the board is its own business while the
// fight runs (FightReady).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/autoplay/SceneLookup.h"

namespace game {

struct LevelPlayed {
  int level = 0;       // the level number the player sees (TotalFinishedScenes at its start)
  int buildIndex = 0;
  std::string outcome;  // "win" or "lose"
  double seconds = 0.0;  // game time from the start tap to the outcome
  int money = 0;         // the player's money at the outcome
};

class ScreenPilot {
 public:
  // How many levels to play: after the outcome of the last one the pilot taps nothing more and
  // the run is done once that level's screen has played in.
  int levels = 1;

  // One frame, before the input step. With `play`, taps the screens' buttons; without, only
  // records and takes screenshots. True when it queued input this frame.
  bool Step(bool play);
  void OnSceneLoaded();

  // The fight runs and the overlay's buttons are in place: the board may be played.
  bool FightReady() const;
  const std::vector<LevelPlayed>& played() const { return _played; }
  bool done() const { return _done; }
  // "level 3 (build index 3): win after 41.3 s, money 1450"
  static std::string ProgressLine(const LevelPlayed& l);

 private:
  void Tap(engine::Vector2 at);
  void Shot(const char* name);

  // Found at the scene's first look-up (FightReady is asked from const paths).
  mutable SceneLookup _lookup;
  int _framesInScene = 0;
  bool _startTapped = false;
  bool _finishTapped = false;
  bool _outcomeSeen = false;
  bool _done = false;
  double _startedAt = 0.0;
  int _levelNumber = 0;
  int _startMoney = 0;
  int _pendingUp = 0;  // frames until the release of a queued tap
  engine::Vector2 _tapAt;
  std::vector<LevelPlayed> _played;
  std::vector<std::string> _shots;
};

}  // namespace game
