#pragma once
// The win screen (Win): the background darkens, "level" and "Complete" are typed, the reward
// block pops in and its count runs up from 0 to the level's reward (a millisecond per unit, ease
// out quint), then the claim button pops in and pulses. Claim switches to Start; the exit then
// loads the next level, once, however often claim is tapped while it plays.
//
// The reward is read when the count starts, from RewardSource(): the screens feature points it
// at the enemy spawner's recorded reward; 0 when nothing is set.

#include <functional>

#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "game/screens/LevelEndState.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Image;
class RichTextLabel;
}  // namespace engine::ui

namespace game {

class UIFinishState : public Template::Injected<UIFinishState, LevelEndState> {
 public:
  static constexpr const char* kAmountStart = "0 <sprite=4>";
  // The count's text: the number, then the coin, no space.
  static std::string AmountText(int value);

  // Where the reward of the level just won comes from; process-wide, like the reward itself.
  using RewardFn = std::function<int()>;
  static RewardFn& RewardSource();
  static void ResetProcessState() { RewardSource() = nullptr; }

  // Scene data (and the background, `bg`).
  engine::Ref<engine::ui::Button> claim;
  engine::Ref<engine::ui::RichTextLabel> level;
  engine::Ref<engine::ui::RichTextLabel> completed;
  engine::Ref<engine::Transform> earned;
  engine::Ref<engine::ui::RichTextLabel> amount;

  void Initialize() override;

 private:
  engine::Routine Enabling() override;
  void LeaveLevel(Template::SceneProgression& progression) override { progression.LoadNextScene(true); }
  void AddAmount(int endValue, float duration);
};

}  // namespace game
