/*
 * Turns the two tutorial signals into showing or hiding a marker and its animation. Both handlers
 * end in Show, and `_pending` holds the delayed start, which starting and stopping both cancel.
 */
#include "framework/ui/ClickTutoralUi.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Template {

void ClickTutoralUi::OnSyncStart() { StopAnimation(); }

void ClickTutoralUi::OnTutorialSignal(ClickTutorialSignal s) { Show(s.IsActive); }

void ClickTutoralUi::OnTutorialPos(ClickTutorialAnchorPositionSignal s) {
  // Moved before Show, so the marker does not appear at its old place; the position is applied
  // even when the signal hides the hint.
  if (engine::ui::RectTransform* view = _view.get()) view->SetAnchoredPosition({s.Position.x, s.Position.y});
  Show(s.IsActive);
}

void ClickTutoralUi::Show(bool value) {
  if (value)
    StartAnimation();
  else
    StopAnimation();
}

void ClickTutoralUi::CancelPending() {
  if (WaitSystem* wait = _waitSystem.get()) wait->StopRoutine(_pending);
  _pending = {};
}

void ClickTutoralUi::StartAnimation() {
  if (engine::ui::RectTransform* view = _view.get()) view->gameObject()->SetActive(true);
  // A repeated show restarts the half second; otherwise the earlier wait would still run
  // StartHint, with its handle overwritten.
  CancelPending();
  if (WaitSystem* wait = _waitSystem.get()) _pending = wait->WaitRoutine(0.5f, Action(this, &ClickTutoralUi::StartHint));
}

void ClickTutoralUi::StopAnimation() {
  if (engine::ui::RectTransform* view = _view.get()) view->gameObject()->SetActive(false);
  if (engine::Animator* animator = _animator1.get()) {
    animator->SetEnabled(false);
    animator->gameObject()->SetActive(false);
  }
  // A stopped hint stays stopped: the start still waiting would switch it back on.
  CancelPending();
}

void ClickTutoralUi::StartHint() {
  _pending = {};
  if (engine::Animator* animator = _animator1.get()) {
    animator->gameObject()->SetActive(true);
    animator->SetEnabled(true);
  }
}

}  // namespace Template
