/*
 * Holds a pressed flag and an interactable flag and turns them into one of three tints on the
 * target graphic. Pointer-down sets the pressed flag, pointer-up or disabling clears it, and a
 * click goes through Press, which checks interactability again before it raises onClick.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Button::SetInteractable(bool v) {
  _interactable = v;
  if (!v) _pressed = false;
  ApplyTint();
}

bool Button::IsInteractable() const {
  return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

Graphic* Button::targetGraphic() const {
  if (_targetGraphic) return _targetGraphic.get();
  // A destroyed target gives null instead of falling back to the Graphic on this object.
  return _targetGraphic.IsDestroyed() ? nullptr : GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* g) {
  // The old graphic returns to white, or it would keep this button's last tint.
  if (Graphic* old = targetGraphic(); old && old != g) old->SetTint(Color::white());
  _targetGraphic.Reset(g);
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (!_interactable) {
    g->SetTint(disabledColor);
  } else {
    g->SetTint(_pressed ? pressedColor : normalColor);
  }
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyTint();
}

void Button::OnDisable() {
  _pressed = false;
  ApplyTint();
}

}  // namespace engine::ui
