/*
 * Runs the tutorial hints as coroutines that move, turn and fade two hand images over a dimmer.
 * Awake reads the saved preference, sets the process-wide flags and, only while the tutorial is
 * unfinished, subscribes to the static events. An event then stops whatever hint is running,
 * records a new step and starts that hint's endless routine, which ends only when it is stopped.
 * Hiding stops the routine at once but clears the picture a frame later, so a hint raised in
 * between can cancel the clearing.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/HealthController.h"
#include "game/combat/Soldier.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;
namespace ui = engine::ui;

// The zero vector stands in when there is no main camera. Depth is dropped because the result is
// used as the position of a flat UI element.
Vector3 ScreenPoint(Vector3 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  Vector3 p = cam->WorldToScreenPoint(world);
  p.z = 0.0f;
  return p;
}

}  // namespace

ui::Image* Tutorial::HandImage() const { return hand ? hand->GetComponent<ui::Image>() : nullptr; }
ui::Image* Tutorial::Hand1Image() const { return hand1 ? hand1->GetComponent<ui::Image>() : nullptr; }

// Overwrites the whole colour with white, so it suits the hands, whose images are white. The black
// dimmer goes through FadeBack instead.
void Tutorial::SetAlpha(ui::Image* image, float alpha) {
  if (!image) return;
  Color c = Color::white();
  c.a = alpha;
  image->SetColor(c);
}

void Tutorial::Awake() {
  // A missing key reads as 0, so a fresh profile gets the tutorial and any other stored value
  // turns it off.
  const bool tutorial = engine::Preferences::GetInt(PrefsKey, 0) == 0;
  IsTutorialScene = SecondTutor = ThirdTutor = tutorial;
  // The hints of another scene (a level left or restarted mid-hint) are over: with them up
  // the buy buttons or the throws would stay refused before any hint of this scene shows.
  ThrowGun = Merge = false;
  // The overlay is blanked before the early return below, since it also exists in levels that run
  // no tutorial.
  if (ui::Image* dimmer = back.get()) dimmer->SetColor({0, 0, 0, 0});
  if (hand) hand->gameObject()->SetActive(false);
  if (hand1) hand1->gameObject()->SetActive(false);
  if (!tutorial) return;
  _on1 = ShowTutorial1.Subscribe(this, &Tutorial::ActivateTutorial1);
  _on2 = ShowTutorial2.Subscribe(this, &Tutorial::ActivateTutorial2);
  _on3 = ShowTutorial3.Subscribe(this, &Tutorial::ActivateTutorial3);
  _onHide = HideTutorial.Subscribe(this, &Tutorial::OnHideTutorial);
}

// The events are static and outlive this component, so its subscriptions are dropped here;
// otherwise a later raise would reach a destroyed object.
void Tutorial::OnDestroy() {
  _on1.Reset();
  _on2.Reset();
  _on3.Reset();
  _onHide.Reset();
  _delayedHide.Kill();
  animation.Kill();
}

// Only the last step can still be running, because Begin closes the one before it.
std::string Tutorial::Showing() const {
  if (_steps.empty() || _steps.back().endedAt >= 0.0) return {};
  return _steps.back().hint;
}

void Tutorial::Begin(const char* hint) {
  EndStep();
  _steps.push_back({hint, engine::Time::timeAsDouble(), -1.0});
}

// Does nothing on a step already closed, so a hide followed later by a new hint keeps the time of
// the hide as the end.
void Tutorial::EndStep() {
  if (!_steps.empty() && _steps.back().endedAt < 0.0) _steps.back().endedAt = engine::Time::timeAsDouble();
}

void Tutorial::StopHints() {
  StopRoutine(_animation1);
  StopRoutine(_animation2);
  StopRoutine(Coroutine);
  _animation1 = _animation2 = Coroutine = {};
  animation.Kill();
  _delayedHide.Kill();
  for (const engine::Tween& t : _handTweens) t.Kill();
  _handTweens.clear();
}

void Tutorial::ActivateTutorial1() {
  // The subscription lasts until OnDestroy, so an event can arrive while the overlay is inactive;
  // such a hint is neither started nor recorded.
  if (!gameObject()->activeInHierarchy()) return;
  StopHints();
  Begin("tap");
  _animation1 = StartRoutine(Animation1());
}

void Tutorial::ActivateTutorial2(Vector3 startPos) {
  if (!gameObject()->activeInHierarchy()) return;
  StopHints();
  Begin("throw");
  FadeBack(0.0f);
  // Both ends start at the piece; Animation2 moves _to onto the defender a frame later.
  _from = _to = startPos;
  if (hand) hand->gameObject()->SetActive(true);
  if (hand1) hand1->gameObject()->SetActive(true);
  if (hand) hand->SetPivot({0.42f, 1.0f});
  // Hiding the hint does not lower this flag; within this class only Awake and ResetProcessState
  // do.
  ThrowGun = true;
  // Must be set before the routine runs on: Animation2 takes the hand's position as the start of
  // its drag.
  if (hand) hand->SetPosition(ScreenPoint(startPos));
  _animation2 = StartRoutine(Animation2());
}

void Tutorial::ActivateTutorial3(Vector3 startPos, Vector3 endPos) {
  if (!gameObject()->activeInHierarchy()) return;
  StopHints();
  Begin("merge");
  FadeBack(0.0f);
  _from = startPos;
  _to = endPos;
  Merge = true;
  Coroutine = StartRoutine(Animation3(startPos, endPos));
}

void Tutorial::OnHideTutorial() {
  StopHints();
  EndStep();
  // One frame's real time later, whatever the game's time scale: the hands and the dimmer go.
  engine::Ref<Tutorial> self(this);
  _delayedHide = engine::Tweens::DelayedCall(
                     engine::Time::unscaledDeltaTime(),
                     [self] {
                       Tutorial* t = self.get();
                       if (!t) return;
                       t->FadeBack(0.0f);
                       t->SetAlpha(t->HandImage(), 0.0f);
                       t->SetAlpha(t->Hand1Image(), 0.0f);
                     },
                     this)
                     .SetUpdate(true);
}

void Tutorial::FadeBack(float alpha) {
  ui::Image* dimmer = back.get();
  if (!dimmer) return;
  // Killing comes before the comparison: a fade to 0.5 stopped at 0.25 leaves 0.25, which differs
  // from a goal of 0, so a new fade runs from there.
  engine::Tweens::Kill(dimmer);
  if (dimmer->color().a != alpha) ui::UITweens::Fade(dimmer, alpha, 0.2f);
}

engine::Routine Tutorial::Animation1() {
  FadeBack(0.5f);
  co_await engine::WaitSeconds{0.2f};
  SetAlpha(HandImage(), 0.0f);
  SetAlpha(Hand1Image(), 0.0f);
  if (hand) hand->gameObject()->SetActive(true);
  if (hand1) hand1->gameObject()->SetActive(true);
  // The tap hint's pose (a drag hint before it may have turned the hand).
  if (hand && !positions.empty() && positions[0]) hand->SetLocalRotation(positions[0]->localRotation());
  // The button has slid into its place by now (the game screen raises this hint then).
  if (hand && tapTarget) hand->SetPosition(tapTarget->position());
  // The tap hint shows only hand1. It is a child of hand, so it follows the scale and rotation
  // given to its invisible parent.
  if (ui::Image* h = HandImage()) ui::UITweens::Fade(h, 0.0f, 0.0f);
  if (ui::Image* h1 = Hand1Image()) ui::UITweens::Fade(h1, 1.0f, 0.2f);
  co_await engine::WaitSeconds{0.5f};
  // The finger presses and lifts between the two poses.
  for (;;) {
    // Pressed pose first, then lifted: 0.25 s each plus the 0.5 s rest makes a one-second tap.
    for (size_t pose : {size_t{1}, size_t{0}}) {
      ui::RectTransform* to = pose < positions.size() ? positions[pose].get() : nullptr;
      if (hand && to) {
        _handTweens.push_back(engine::Tweens::Scale(hand.get(), to->localScale(), 0.25f).SetEase(engine::Ease::InSine));
        _handTweens.push_back(
            engine::Tweens::Rotate(hand.get(), to->localEulerAngles(), 0.25f).SetEase(engine::Ease::InSine));
      }
      co_await engine::WaitSeconds{0.25f};
      // The loop has no end, so finished tweens are dropped each time to keep the list from
      // growing.
      std::erase_if(_handTweens, [](const engine::Tween& t) { return !t.IsActive(); });
    }
    co_await engine::WaitSeconds{0.5f};
  }
}

engine::Routine Tutorial::Animation2() {
  co_await engine::WaitFrame{};
  if (hand && positions.size() > 2 && positions[2]) hand->SetLocalRotation(positions[2]->localRotation());
  if (ui::Image* h1 = Hand1Image()) ui::UITweens::Fade(h1, 1.0f, 0.2f);
  co_await engine::WaitSeconds{0.2f};
  SetAlpha(HandImage(), 1.0f);
  const Vector3 from = hand ? hand->position() : Vector3{};
  Vector3 to = from;
  // Only the first soldier in the list counts, as the loop breaks after one pass. Without a shot
  // position `to` stays equal to `from` and the hand presses in place.
  if (auto* spawner = gameObject()->scene()->FindObjectOfType<DefenderSpawner>()) {
    for (const engine::Ref<Soldier>& s : spawner->Soldiers()) {
      Soldier* first = s.get();
      HealthController* health = first ? first->health.get() : nullptr;
      if (engine::Transform* shot = health ? health->ShotPosition() : nullptr) {
        _to = shot->position();
        to = ScreenPoint(_to);
      }
      break;
    }
  }
  // The drag cycle. (Written out in each hint: stopping a routine does not stop one it awaits.)
  for (;;) {
    // One round lasts 0.5 + 0.2 + 0.5 + 0.5 + 0.2 = 1.9 s.
    DragDown(from);
    co_await engine::WaitSeconds{0.5f};
    DragLift();
    co_await engine::WaitSeconds{0.2f};
    DragMove(to);
    co_await engine::WaitSeconds{0.5f};
    DragRelease();
    co_await engine::WaitSeconds{0.5f};
    DragFade();
    co_await engine::WaitSeconds{0.2f};
  }
}

engine::Routine Tutorial::Animation3(Vector3 startPos, Vector3 targetPos) {
  co_await engine::WaitFrame{};
  if (hand && positions.size() > 2 && positions[2]) hand->SetLocalRotation(positions[2]->localRotation());
  if (hand) hand->gameObject()->SetActive(true);
  if (hand1) hand1->gameObject()->SetActive(true);
  if (ui::Image* h1 = Hand1Image()) ui::UITweens::Fade(h1, 1.0f, 0.2f);
  // Both points are projected once, so the hand keeps to these screen positions for the whole
  // hint.
  const Vector3 from = ScreenPoint(startPos);
  const Vector3 to = ScreenPoint(targetPos);
  if (hand) hand->SetPosition(from);
  co_await engine::WaitSeconds{0.2f};
  SetAlpha(HandImage(), 1.0f);
  // The drag cycle. (Written out in each hint: stopping a routine does not stop one it awaits.)
  for (;;) {
    DragDown(from);
    co_await engine::WaitSeconds{0.5f};
    DragLift();
    co_await engine::WaitSeconds{0.2f};
    DragMove(to);
    co_await engine::WaitSeconds{0.5f};
    DragRelease();
    co_await engine::WaitSeconds{0.5f};
    DragFade();
    co_await engine::WaitSeconds{0.2f};
  }
}

// From the second round on, the jump back to the start goes unseen: DragRelease made the hand
// transparent and DragFade has faded the mark.
void Tutorial::DragDown(Vector3 from) {
  if (hand1) hand1->gameObject()->SetActive(true);
  if (ui::Image* h1 = Hand1Image()) animation = ui::UITweens::Fade(h1, 1.0f, 0.2f);
  if (hand) hand->SetPosition(from);
}

void Tutorial::DragLift() {
  SetAlpha(HandImage(), 1.0f);
  if (hand1) hand1->gameObject()->SetActive(false);
}

// The move takes 0.5 s, the same as the wait after it, so the hand arrives before DragRelease. The
// tween is kept so that StopHints can kill it midway.
void Tutorial::DragMove(Vector3 to) {
  std::erase_if(_handTweens, [](const engine::Tween& t) { return !t.IsActive(); });
  if (hand) _handTweens.push_back(engine::Tweens::Move(hand.get(), to, 0.5f).SetEase(engine::Ease::OutSine));
}

void Tutorial::DragRelease() {
  // The mark stays a moment where the finger lifted.
  if (hand1) hand1->gameObject()->SetActive(true);
  SetAlpha(HandImage(), 0.0f);
}

void Tutorial::DragFade() {
  if (ui::Image* h1 = Hand1Image()) animation = ui::UITweens::Fade(h1, 0.0f, 0.2f);
}

}  // namespace game
