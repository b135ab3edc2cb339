#pragma once
// The game's four screens as a feature: the start screen, the in-game overlay (the game screen
// the stage made, whose elements the supply and the stage put there), the lose screen and the
// win screen, all under the canvas of the UI controller. Built after the features that fill the
// game screen, so every element of the overlay slides.

#include "game/features/Feature.h"

namespace game {

class ScreensFeature : public Feature {
 public:
  std::string_view Name() const override { return "screens"; }
  // The win and lose screens' sounds.
  void RegisterContent() const override;
  void Build(LevelBuild& scene, const LevelDef& level) const override;
  void ResetProcessState() const override;
};

}  // namespace game
