#pragma once
// A button: clicked by a press and a release on it (see EventSystem), while interactable and
// not under a canvas group that is not. Tints its target graphic while pressed or disabled;
// the graphic's own colour stays free for tweens.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;

class Button : public Component, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
 public:
  UIEvent<> onClick;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool v);
  // Live, interactable, and every canvas group above lets it be.
  bool IsInteractable() const;

  // The graphic tinted by the button's state; the Graphic on the same object by default.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Runs the click as the pointer would (bots, keyboard shortcuts); ignored unless interactable.
  void Press();

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;

 private:
  void ApplyTint();

  Ref<Graphic> _targetGraphic;
  bool _interactable = true;
  bool _pressed = false;
};

}  // namespace engine::ui
