/*
 * Plays the win screen's entrance as one timed routine and counts up the reward along the way.
 * Initialize empties the texts and shrinks the block and button to nothing, so the routine can
 * bring them in.
 */
#include "game/screens/UIFinishState.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/ScreenTweens.h"

namespace game {

using namespace screens;

std::string UIFinishState::AmountText(int value) { return std::to_string(value) + "<sprite=4>"; }

UIFinishState::RewardFn& UIFinishState::RewardSource() {
  // Starts empty, so Enabling tests it before calling; the reference lets a caller assign a new
  // source.
  static RewardFn source;
  return source;
}

void UIFinishState::Initialize() {
  SetText(level.get(), {});
  if (engine::Transform* e = earned.get()) e->SetLocalScale(engine::Vector3::zero());
  SetText(completed.get(), {});
  SetText(amount.get(), kAmountStart);
  SetScale(claim.get(), 0.0f);
  if (engine::ui::Button* b = claim.get()) b->onClick.AddListener(static_cast<LevelEndState*>(this), &LevelEndState::RequestStart);
}

void UIFinishState::AddAmount(int endValue, float duration) {
  engine::ui::RichTextLabel* label = amount.get();
  if (!label) return;
  // The tween's callbacks run after this method has returned, so they share ownership of the
  // counter. The label is held by Ref and checked on every update in case it has gone.
  auto counter = std::make_shared<int>(0);
  engine::Ref<engine::ui::RichTextLabel> target(label);
  engine::Tweens::ToInt(label, [] { return 0; }, [counter](int v) { *counter = v; }, endValue, duration)
      .SetEase(engine::Ease::OutQuint)
      .OnUpdate([counter, target] {
        if (engine::ui::RichTextLabel* l = target.get()) l->SetText(AmountText(*counter));
      });
}

engine::Routine UIFinishState::Enabling() {
  Fade(bg.get(), 0.7f, 0.2f);
  co_await engine::WaitSeconds{0.1f};
  Type(level.get(), "level", 0.25f);
  co_await engine::WaitSeconds{0.1f};
  Type(completed.get(), "Complete", 0.4f);
  co_await engine::WaitSeconds{0.3f};
  if (engine::Transform* e = earned.get()) engine::Tweens::Scale(e, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
  co_await engine::WaitSeconds{0.15f};
  const int reward = RewardSource() ? RewardSource()() : 0;
  // A reward of 250 counts for 0.25 s, and a reward of 0 adds no wait.
  const float countSeconds = static_cast<float>(reward) * 0.001f;
  AddAmount(reward, countSeconds);
  co_await engine::WaitSeconds{countSeconds};
  if (engine::ui::RichTextLabel* a = amount.get())
    engine::Tweens::PunchScale(a->transform(), {0.05f, 0.05f, 0.05f}, 0.1f, 10, 1.0f);
  Scale(claim.get(), 1.0f, 0.2f, engine::Ease::OutBack);
  // The pop must finish before the pulse starts, since both drive the button's scale.
  co_await engine::WaitSeconds{0.2f};
  Pulse(claim.get());
}

}  // namespace game
