/*
 * Drives the start, win and lose screens as a small state machine that Step advances once a frame
 * from the current UI state. A tap spans two calls: Tap queues the press, and the next Step queues
 * the release before it looks at any screen. Flags reset by OnSceneLoaded stop a button from being
 * tapped twice in one scene, while the played levels, the screenshot names and the done mark last
 * for the whole run.
 */
#include "game/autoplay/ScreenPilot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshots.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/levels/SceneProgression.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/screens/UIFinishState.h"
#include "game/screens/UIGameState.h"
#include "game/screens/UILoseState.h"
#include "game/screens/UIStartState.h"

namespace game {
namespace {

using Template::EUIState;
using Template::UIConteroller;

// The button is shown and has scaled in: its screen's entrance is over.
bool Ready(engine::ui::Button* b) {
  // Accepts null, which Step relies on when no win or lose screen is active. The threshold sits
  // just under 1, so a scale that ends a rounding error short still counts.
  return b && b->gameObject()->activeInHierarchy() && b->transform()->localScale().x >= 0.999f;
}

engine::Vector2 ScreenOf(engine::Component* c) {
  return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, c->transform()->position());
}

// Frames the start screen shows before the tap, so it is seen (and drawn for its screenshot).
constexpr int kStartFrames = 20;

}  // namespace

std::string ScreenPilot::ProgressLine(const LevelPlayed& l) {
  // snprintf cuts a longer line at 159 characters instead of overrunning the buffer.
  char line[160];
  std::snprintf(line, sizeof line, "level %d (build index %d): %s after %.1f s, money %d", l.level, l.buildIndex,
                l.outcome.c_str(), l.seconds, l.money);
  return line;
}

void ScreenPilot::OnSceneLoaded() {
  _lookup.Forget();
  _framesInScene = 0;
  _startTapped = _finishTapped = _outcomeSeen = false;
  _pendingUp = 0;
}

void ScreenPilot::Shot(const char* name) {
  // Names are kept across scenes, so a second win in the same run asks for no new picture.
  if (std::find(_shots.begin(), _shots.end(), name) != _shots.end()) return;
  _shots.emplace_back(name);
  engine::Screenshots::Capture(name);
}

void ScreenPilot::Tap(engine::Vector2 at) {
  _tapAt = at;
  engine::Input::InjectPointerMove(at);
  engine::Input::InjectPointerDown(at);
  // The release comes one Step later at the stored point, so press and release fall in different
  // frames.
  _pendingUp = 1;
}

bool ScreenPilot::FightReady() const {
  if (UIConteroller::CurrentState() != EUIState::Game) return false;
  const UIGameState* overlay = _lookup.Find<UIGameState>();
  // A scene without an active overlay counts as ready; otherwise the board would never be played
  // there.
  return !overlay || overlay->slidIn();
}

bool ScreenPilot::Step(bool play) {
  ++_framesInScene;
  if (_pendingUp > 0 && --_pendingUp == 0) {
    engine::Input::InjectPointerUp(_tapAt);
    return true;
  }
  if (_done) return false;
  const EUIState state = UIConteroller::CurrentState();

  if (state == EUIState::Start && !_startTapped) {
    UIStartState* start = _lookup.Find<UIStartState>();
    if (!start || !Ready(start->startGame.get())) return false;
    // Asked for from frame 17, three frames before the earliest tap at frame 20, while the screen
    // is still up.
    if (_framesInScene >= kStartFrames - 3) Shot("start");
    if (_framesInScene < kStartFrames || !play) return false;
    _startTapped = true;
    _startedAt = engine::Time::timeAsDouble();
    _levelNumber = Template::SceneProgression::TotalFinishedScenes();
    Tap(ScreenOf(start->startGame.get()));
    return true;
  }
  if (state == EUIState::Game) {
    if (!_startTapped) {  // a level that opens in Game, or a watched run
      _startTapped = true;
      _startedAt = engine::Time::timeAsDouble();
      _levelNumber = Template::SceneProgression::TotalFinishedScenes();
    }
    if (FightReady()) Shot("overlay");
    return false;
  }
  if ((state == EUIState::Win || state == EUIState::Lose) && !_finishTapped) {
    const bool win = state == EUIState::Win;
    // Recorded on the first frame of the outcome, before the button is ready, so the screen's
    // entrance adds nothing to the seconds. The flag keeps the frames spent waiting from adding
    // the level again.
    if (!_outcomeSeen) {
      _outcomeSeen = true;
      LevelPlayed l;
      l.level = _levelNumber;
      l.buildIndex = engine::SceneManager::GetActiveScene().buildIndex();
      l.outcome = win ? "win" : "lose";
      l.seconds = engine::Time::timeAsDouble() - _startedAt;
      l.money = Template::MoneySystem::PlayerMoney();
      _played.push_back(l);
    }
    engine::ui::Button* button = nullptr;
    if (win) {
      if (UIFinishState* s = _lookup.Find<UIFinishState>()) button = s->claim.get();
    } else if (UILoseState* s = _lookup.Find<UILoseState>()) {
      button = s->restart.get();
    }
    if (!Ready(button)) return false;
    Shot(win ? "win" : "lose");
    // With levels = 2, the first outcome leaves one record and goes on to the tap; the second
    // makes two and ends the run untapped.
    if (static_cast<int>(_played.size()) >= levels) {
      _done = true;
      return false;
    }
    if (!play) return false;
    _finishTapped = true;
    Tap(ScreenOf(button));
    return true;
  }
  return false;
}

}  // namespace game
