/*
 * Turns the scene's Tutorial into report entries, screenshots and one suggested move. Observe
 * copies the tutorial's steps into this scene's slice of the report, which starts at the base set
 * by OnSceneLoaded, so that call must come before the scene's first Observe. Next reads the same
 * steps but queues no input itself: it returns screen points for the caller to act on. Both
 * measure a hint's age against one delay, which puts the picture ahead of the move.
 */
#include "game/autoplay/TutorialPilot.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshots.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/Cell.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/tutorial/Tutorial.h"

namespace game {
namespace {

// Long enough into a hint for its hand to show (the tap hint fades in over 0.4 s; a drag hint's
// hand is opaque from 0.2 s).
constexpr double kShotAfter = 0.9;

engine::Vector2 ScreenOfWorld(engine::Vector3 p) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  engine::Vector3 s = cam->WorldToScreenPoint(p);
  return {s.x, s.y};
}

// The board's cell holding a piece nearest to a world position.
Cell* PieceNear(Table& table, engine::Vector3 at) {
  // Stays null when no cell holds a piece. On equal distances the first cell scanned wins, since
  // only a strictly smaller distance replaces it.
  Cell* best = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (int i = 0; i < table.cellsCountX; ++i)
    for (int j = 0; j < table.cellsCountY; ++j) {
      Cell* c = table.CellAt(i, j);
      if (!c || !c->MovingObject() || !c->Point()) continue;
      const float d = (c->Point()->position() - at).magnitude();
      if (d < nearest) nearest = d, best = c;
    }
  return best;
}

}  // namespace

bool TutorialPilot::ThrowsRefused() { return Tutorial::Merge; }

void TutorialPilot::OnSceneLoaded(const std::vector<TutorialStepPlayed>& report) {
  // If earlier scenes left 3 hints, this scene's first one goes to index 3 and theirs stay
  // untouched.
  _base = report.size();
  _captured.clear();
  _lookup.Forget();
}

void TutorialPilot::Observe(std::vector<TutorialStepPlayed>& report) {
  Tutorial* tutorial = _lookup.Find<Tutorial>();
  if (!tutorial) return;
  const auto& steps = tutorial->Steps();
  // Only grows, so entries already written keep their place.
  if (report.size() < _base + steps.size()) report.resize(_base + steps.size());
  const int buildIndex = engine::SceneManager::GetActiveScene().buildIndex();
  const double now = engine::Time::timeAsDouble();
  for (size_t i = 0; i < steps.size(); ++i) {
    TutorialStepPlayed& r = report[_base + i];
    // Rewritten on every call, because a step's end time changes from negative to a real time
    // after it was first listed.
    r = {buildIndex, steps[i].hint, steps[i].startedAt, steps[i].endedAt};
    const std::string shot = "tutorial-" + steps[i].hint;
    // A hint that ends before the delay is up gets no picture.
    if (steps[i].endedAt < 0.0 && now - steps[i].startedAt >= kShotAfter &&
        std::find(_captured.begin(), _captured.end(), shot) == _captured.end()) {
      _captured.push_back(shot);
      engine::Screenshots::Capture(shot);
    }
  }
}

TutorialPilot::Move TutorialPilot::Next(Table& table) const {
  Tutorial* tutorial = _lookup.Find<Tutorial>();
  if (!tutorial) return {};
  const std::string hint = tutorial->Showing();
  Move m;
  // The extra 0.1 s lets Observe ask for the picture first: a hint shown at 5.0 is captured from
  // 5.9 and acted on from 6.0.
  if (!hint.empty() && engine::Time::timeAsDouble() - tutorial->Steps().back().startedAt < kShotAfter + 0.1) {
    m.kind = Move::Kind::Wait;
    return m;
  }
  if (hint == "tap") {
    engine::ui::RectTransform* target = tutorial->tapTarget.get();
    SpawnButton* button = target ? target->GetComponent<SpawnButton>() : nullptr;
    // While the tap cannot buy, the answer is None rather than Wait, so the hint does not hold the
    // bot still.
    if (!button || Table::busy || SpawnButton::IsPurchaseWaiting() ||
        !Template::MoneySystem::IsPurchasable(button->price))
      return {};
    m.kind = Move::Kind::Tap;
    m.from = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, target->position());
    m.price = button->price;
  } else if (hint == "throw" || hint == "merge") {
    // The drag starts at the cell of the nearest piece, not at the hint's own point, so there is a
    // piece under the press.
    Cell* from = PieceNear(table, tutorial->HintFrom());
    if (!from) return {};
    m.kind = Move::Kind::Drag;
    m.from = ScreenOfWorld(from->Point()->position());
    if (hint == "throw") {
      // The hint finds its defender a moment after it shows.
      if (tutorial->HintTo() == tutorial->HintFrom()) return {};
      m.to = ScreenOfWorld(tutorial->HintTo());
    } else {
      Cell* to = PieceNear(table, tutorial->HintTo());
      // With a single piece on the board both ends resolve to the same cell, and there is nothing
      // to merge.
      if (!to || to == from) return {};
      m.to = ScreenOfWorld(to->Point()->position());
    }
  }
  // Still None here when no hint is up or its name is none of the three handled above.
  return m;
}

}  // namespace game
