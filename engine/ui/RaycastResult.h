#pragma once
// One hit of a UI raycast.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;  // the object of the graphic hit
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;          // the root canvas it is drawn on
  float distance = 0.0f;       // along the event camera's ray; 0 on an overlay
  Vector3 worldPosition;
  Vector2 screenPosition;
  int depth = 0;               // draw index within its canvas: higher is drawn later, on top
  int sortingOrder = 0;
  int index = 0;               // position in the list of hits

  // False for an empty result, or once its object has been destroyed.
  bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine::ui
