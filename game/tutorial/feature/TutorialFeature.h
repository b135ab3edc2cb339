#pragma once
// The tutorial feature: in every level, the tutorial overlay on top of the canvas (the dimmer,
// the pointing hand and its touch mark, the hand's reference poses), with the tap hint placed
// over the first buy button. The overlay wakes with the scene and runs the tutorial only while
// the preferences key "tutorial" is 0 (a fresh profile). It owns the `Tutorial` statics' reset.

#include "game/features/Feature.h"

namespace game {

class TutorialFeature : public Feature {
 public:
  std::string_view Name() const override { return "tutorial"; }
  void Build(LevelBuild& build, const LevelDef& level) const override;
  void ResetProcessState() const override;
};

}  // namespace game
