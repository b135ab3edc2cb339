/*
 * Moves a number card between its slot and the pointer, and hands its value over when it is let
 * go. One routine, started by Initialize, does the moving frame by frame; the drag handlers only
 * change the flag and the target position that it reads. _isDragging is true while the card
 * follows its slot and false while it is held or not yet shown. On release RaycastManager looks
 * for a receiver; if it finds one, the card destroys itself and its slot.
 */
#include "game/cards/DragAndDrop.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "game/cards/RaycastManager.h"

namespace game {

void DragAndDrop::Declare(Template::Declarer<DragAndDrop>& d) {
  d.Find<&DragAndDrop::_canvas>();
  d.Get<&DragAndDrop::_rectTransform>();
  d.Get<&DragAndDrop::_canvasGroup>();
}

// Call it once per card: each call resets the value to 1 and starts another endless follow
// routine.
void DragAndDrop::Initialize(engine::ui::RectTransform* target, RaycastManager* manager) {
  _raycastManager = manager;
  _target = target;
  SetCardData({1});
  StartRoutine(UpdateData());
}

void DragAndDrop::SetCardData(game::CardData value) {
  _cardData = value;
  if (engine::ui::RichTextLabel* label = data.get()) label->SetText(std::to_string(value.value));
}

// The receiving side of a drop: 3 dropped on 4 leaves 7 here, and the dropped card then destroys
// itself in OnEndDrag.
void DragAndDrop::Interact(game::CardData dropped) {
  // Summed in 64 bits and held at the top of the range: a card never turns negative.
  int64_t sum = int64_t{dropped.value} + _cardData.value;
  SetCardData({static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX))});
}

engine::Routine DragAndDrop::UpdateData() {
  transform()->SetLocalScale(engine::Vector3::zero());
  co_await engine::WaitFrame{};
  co_await engine::WaitFrame{};
  if (engine::ui::RectTransform* slot = _target.get()) transform()->SetPosition(slot->position());
  engine::ui::Canvas::ForceUpdateCanvases();
  co_await engine::WaitFrame{};
  co_await engine::WaitFrame{};
  transform()->SetLocalScale(engine::Vector3::one());
  _isDragging = true;
  co_await engine::WaitFrame{};
  for (;;) {
    const float dt = engine::Time::deltaTime();
    // Following works in world positions, since slot and card can have different parents. If the
    // slot is gone, the card stays where it is.
    if (_isDragging) {
      if (engine::ui::RectTransform* slot = _target.get())
        transform()->SetPosition(engine::Vector3::SmoothDamp(transform()->position(), slot->position(),
                                                             _currentVelocity, kSmoothTime, engine::Mathf::Infinity, dt));
    } else if (engine::ui::RectTransform* rect = _rectTransform.get()) {
      // Dragging works in anchored positions, because OnDrag adds up its target in canvas units.
      engine::Vector3 at = engine::Vector3::SmoothDamp(engine::Vector3(rect->anchoredPosition()),
                                                       engine::Vector3(_targetPosition), _currentVelocity, kSmoothTime,
                                                       engine::Mathf::Infinity, dt);
      rect->SetAnchoredPosition(engine::Vector2(at));
    }
    co_await engine::WaitFrame{};
  }
}

void DragAndDrop::OnBeginDrag(engine::ui::PointerEventData&) {
  // Starting from the card's own position, not the pointer's, keeps it from jumping when the drag
  // begins.
  if (engine::ui::RectTransform* rect = _rectTransform.get()) _targetPosition = rect->anchoredPosition();
  _isDragging = false;
  if (engine::ui::CanvasGroup* group = _canvasGroup.get()) {
    group->SetBlocksRaycasts(false);
    group->SetAlpha(kDraggedAlpha);
  }
  transform()->SetAsLastSibling();
}

void DragAndDrop::OnDrag(engine::ui::PointerEventData& e) {
  // Pointer pixels to the canvas's units; a canvas without a usable scale counts as one to one.
  float scale = 1.0f;
  if (engine::ui::Canvas* canvas = _canvas.get(); canvas && canvas->scaleFactor() > 0.0f) scale = canvas->scaleFactor();
  // With a scale of 2, a pointer move of 10 pixels shifts the target by 5 units.
  _targetPosition += e.delta / scale;
}

void DragAndDrop::OnEndDrag(engine::ui::PointerEventData& e) {
  _isDragging = true;
  engine::ui::CanvasGroup* group = _canvasGroup.get();
  if (group) group->SetAlpha(1.0f);
  IIteractable* target = nullptr;
  // The search runs before the card blocks rays again: the card is an IIteractable too and could
  // otherwise be found as its own receiver.
  if (RaycastManager* manager = _raycastManager.get()) target = manager->Interact(e);
  if (target) {
    target->Interact(_cardData);
    Destroy();
  }
  if (group) group->SetBlocksRaycasts(true);
}

void DragAndDrop::Destroy() {
  if (engine::ui::RectTransform* slot = _target.get()) engine::Destroy(slot->gameObject());
  engine::Destroy(gameObject());
}

}  // namespace game
