#pragma once
// A number card on the UI. It rests in a slot of a layout and follows the slot with a critically
// damped step; while dragged it follows the pointer instead, see-through and ignoring the
// pointer, so what lies under it can be found. Let go over an IIteractable, it gives that its
// value and is consumed with its slot; let go over nothing, it glides back to its slot.
//
// Start-up (routine UpdateData, from Initialize): scale 0 for two frames while the layout places
// the new slot, then placed on the slot for two frames, then shown at scale 1 and following.

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "framework/di/Injected.h"
#include "game/cards/IIteractable.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class RectTransform;
class RichTextLabel;
}  // namespace engine::ui

namespace game {

class DrugManager;
class RaycastManager;

class DragAndDrop : public Template::Injected<DragAndDrop>,
                    public IIteractable,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
 public:
  static constexpr float kSmoothTime = 0.1f;
  static constexpr float kDraggedAlpha = 0.5f;

  static void Declare(Template::Declarer<DragAndDrop>& d);

  // Scene data: the label that shows the value.
  engine::Ref<engine::ui::RichTextLabel> data;

  void Initialize(engine::ui::RectTransform* target, RaycastManager* manager);

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

  // Adds the dropped card's value to this one's.
  void Interact(game::CardData dropped) override;

  game::CardData Value() const { return _cardData; }
  engine::ui::RectTransform* Slot() const { return _target.get(); }
  // False from the start of a drag to its end.
  bool IsFollowingSlot() const { return _isDragging; }

 private:
  void SetCardData(game::CardData value);
  // Destroys the slot's object and the card's.
  void Destroy();
  engine::Routine UpdateData();

  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::RectTransform> _rectTransform;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Ref<RaycastManager> _raycastManager;
  engine::Ref<engine::ui::RectTransform> _target;
  engine::Vector3 _currentVelocity;
  bool _isDragging = false;
  engine::Vector2 _targetPosition;
  engine::Ref<DrugManager> _manager;  // kept for scene data; nothing sets or reads it
  game::CardData _cardData;
};

}  // namespace game
