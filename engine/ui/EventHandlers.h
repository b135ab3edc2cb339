#pragma once
// Interfaces through which components receive pointer events. The event system calls the one
// live component that implements it on the object under the pointer or its nearest ancestor,
// so a label inside a button hands its click to the button.

namespace engine::ui {

struct PointerEventData;

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

// Press and release on the same object, with no drag of another object in between.
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

// Once the pointer has moved past the drag threshold with the button held.
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

// Each frame of a drag in which the pointer moved; e.delta is that frame's motion.
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};

struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// On the object under the pointer where a drag ends, before the dragged one's end-drag.
struct IDropHandler {
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace engine::ui
