/*
 * Slides the overlay's elements in and out one after another and tracks when the entrance is over.
 * Initialize must run first, as it records the shown places and moves the elements to the hidden
 * ones. Both routines walk the same list in the same order, skipping elements that are gone.
 */
#include "game/screens/UIGameState.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/Tutorial.h"

namespace game {

void UIGameState::Initialize() {
  for (const engine::Ref<OrderedEnabled>& e : _orderedEnableds)
    if (OrderedEnabled* element = e.get()) element->SetUp();
}

void UIGameState::ActivateUI() {
  gameObject()->SetActive(true);
  StartRoutine(Enabling());
}

void UIGameState::DeactivateUI() {
  if (!gameObject()->activeSelf()) return;
  StartRoutine(Disabling());
}

void UIGameState::Update() {
  // There is no editor to pause here: the shortcut only switches.
  if (engine::Input::GetKeyDown(engine::KeyCode::L))
    if (const auto& request = Template::UIConteroller::OnSwitchUI()) request(Template::EUIState::Lose);
}

// The flag is raised after the last delay, when the last move may still be running, so the clock
// is checked too. The small tolerance absorbs rounding in the time sum.
bool UIGameState::slidIn() const { return _slidIn && engine::Time::timeAsDouble() + 1e-6 >= _inAt; }

engine::Routine UIGameState::Enabling() {
  _slidIn = false;
  float lastRest = 0.0f;
  for (const engine::Ref<OrderedEnabled>& e : _orderedEnableds) {
    OrderedEnabled* element = e.get();
    if (!element) continue;
    const float delay = element->delay;
    // Overwritten on each turn, so the last element counts: with the default 0.2 s move and 0.1 s
    // delay, 0.1 s remains.
    lastRest = element->duration - delay;
    if (engine::ui::RectTransform* rect = element->rectTransform())
      engine::ui::UITweens::AnchorPos(rect, element->defaultPosition, element->duration).SetEase(engine::Ease::InOutBack);
    co_await engine::WaitSeconds{delay};
  }
  _slidIn = true;
  // A delay longer than the move gives a negative rest, which counts as already finished.
  _inAt = engine::Time::timeAsDouble() + std::max(0.0f, lastRest);
  if (Tutorial::ShowTutorial1.HasListeners()) Tutorial::ShowTutorial1.Invoke();
}

engine::Routine UIGameState::Disabling() {
  _slidIn = false;
  // Three elements with default timing add up to 0.6 s of moves and 0.3 s of delays, so the
  // closing wait is 0.3 s.
  float totalDuration = 0.0f;
  float totalDelay = 0.0f;
  for (const engine::Ref<OrderedEnabled>& e : _orderedEnableds) {
    OrderedEnabled* element = e.get();
    if (!element) continue;
    totalDuration += element->duration;
    if (engine::ui::RectTransform* rect = element->rectTransform())
      engine::ui::UITweens::AnchorPos(rect, element->ReversDefaultPosition(), element->duration)
          .SetEase(engine::Ease::InOutBack);
    totalDelay += element->delay;
    co_await engine::WaitSeconds{element->delay};
  }
  // What is left of the last moves; a negative rest ends on the next frame.
  co_await engine::WaitSeconds{totalDuration - totalDelay};
  co_await engine::WaitFrame{};
  gameObject()->SetActive(false);
}

}  // namespace game
