#pragma once
// The bot's part of the tutorial: while a hint is up it makes the move the hint shows (tap the
// button under the hand, drag the first piece onto the first defender, drag the hinted piece
// onto its equal); between hints and after the tutorial the bot's own rules play. It lists the
// hints in the report as they show and end, and asks for a screenshot of each one.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/autoplay/SceneLookup.h"

namespace game {

class Table;

struct TutorialStepPlayed {
  int buildIndex = 0;
  std::string hint;       // "tap", "throw" or "merge"
  double shownAt = 0.0;   // game time
  double endedAt = -1.0;  // -1 while it is up
};

class TutorialPilot {
 public:
  struct Move {
    enum class Kind { None, Wait, Tap, Drag } kind = Kind::None;  // Wait: no move at all
    engine::Vector2 from, to;  // a tap is at `from`
    int price = -1;            // a tap's price
  };

  void OnSceneLoaded(const std::vector<TutorialStepPlayed>& report);
  // Every frame of a level: the scene's hints into `report`, and the screenshots.
  void Observe(std::vector<TutorialStepPlayed>& report);
  // The move the hint on screen asks for, or none. A hint is watched for a moment first, as a
  // player would, and so that its screenshot shows it.
  Move Next(Table& table) const;
  // The merge hint is up: a throw would be refused, so the bot makes none.
  static bool ThrowsRefused();

 private:
  size_t _base = 0;  // this scene's first entry in the report
  mutable SceneLookup _lookup;  // Next is const
  std::vector<std::string> _captured;
};

}  // namespace game
