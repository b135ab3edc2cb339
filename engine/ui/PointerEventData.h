#pragma once
// What the event system knows about the pointer, handed to every handler it calls.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace engine::ui {


struct PointerEventData {
  int pointerId = -1;  // -1: the primary button of the mouse (touch plays the mouse)
  int button = 0;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 delta;          // pixels moved since the previous frame
  Vector2 pressPosition;  // where the press began
  float pressTime = 0.0f;  // unscaled time of the press

  Ref<GameObject> pointerPress;     // got the press: receives the release and the click
  Ref<GameObject> rawPointerPress;  // the object hit by the press, whether it handles it or not
  Ref<GameObject> pointerDrag;      // takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  // The camera of the canvas the press hit (null for an overlay).
  Camera* pressEventCamera() const;
  Camera* enterEventCamera() const;
};

}  // namespace engine::ui
