/*
 * Runs the start screen from setup to exit. Initialize empties the title, starts the pulse and
 * hooks up the button; ActivateUI and DeactivateUI start the routines that spread the entrance and
 * the exit over time. A click does not hide the menu itself: it fires the signal and requests the
 * Game state.
 */
#include "framework/ui/StartMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UITweens.h"
#include "engine/tween/TypewriterText.h"
#include "framework/levels/SceneProgression.h"
#include "framework/ui/OnStartLevel.h"
#include "framework/ui/UIConteroller.h"

namespace Template {

void StartMenu::Declare(Declarer<StartMenu>& d) {
  d.In<&StartMenu::_signalBus>().In<&StartMenu::_sceneProgression>();
}

// The progression's counter reads the preferences on every access; the injected service is
// what tells the menu it is in a scene with a level flow.
int StartMenu::LevelNumber() const { return SceneProgression::TotalFinishedScenes(); }

void StartMenu::Initialize() {
  if (engine::ui::RichTextLabel* t = text.get()) t->SetText({});
  if (engine::ui::Button* p = play.get()) {
    // Loops without end, one second per direction, so the tween is kept in `playT` for Disabling
    // to kill.
    playT = engine::Tweens::Scale(p->transform(), kPulseScale, kPulseSeconds)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
    p->onClick.AddListener(this, &StartMenu::OnClick);
  }
}

void StartMenu::ActivateUI() {
  gameObject()->SetActive(true);
  StartRoutine(Enabling());
}

void StartMenu::DeactivateUI() {
  if (!gameObject()->activeSelf()) return;
  StartRoutine(Disabling());
}

void StartMenu::OnClick() {
  if (SignalBus* bus = _signalBus.get()) bus->Fire(OnStartLevel{});
  if (const auto& request = UIConteroller::OnSwitchUI()) request(EUIState::Game);
}

engine::Routine StartMenu::Enabling() {
  co_await engine::WaitFrame{};
  std::string title = "LEVEL " + std::to_string(LevelNumber());
  if (engine::ui::RichTextLabel* t = text.get()) {
    // Typing time follows the visible length: 10 visible characters take 0.5 s.
    float seconds = static_cast<float>(engine::TypewriterText(title, true).visibleCount()) * kSecondsPerCharacter;
    engine::ui::UITweens::Typewriter(t, title, seconds, true);
  }
}

// The steps overlap: the title shrinks from 0 s, the button from 0.1 s, the background fades from
// 0.2 s, and the object goes inactive at 0.4 s.
engine::Routine StartMenu::Disabling() {
  if (engine::ui::RichTextLabel* t = text.get())
    engine::Tweens::Scale(t->transform(), 0.0f, 0.2f).SetEase(engine::Ease::InBack);
  co_await engine::WaitSeconds{0.1f};
  // The pulse drives the same scale as the shrink below, so it has to end first.
  playT.Kill(false);
  if (engine::ui::Button* p = play.get()) engine::Tweens::Scale(p->transform(), 0.0f, 0.2f).SetEase(engine::Ease::InBack);
  co_await engine::WaitSeconds{0.1f};
  if (engine::ui::Image* b = bg.get()) engine::ui::UITweens::Fade(b, 0.0f, 0.2f);
  // Matches the fade's length, so the object is not switched off halfway through it.
  co_await engine::WaitSeconds{0.2f};
  gameObject()->SetActive(false);
}

}  // namespace Template
