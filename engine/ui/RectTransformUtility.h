#pragma once
// Screen points and rectangles. Screen points are pixels, origin bottom-left. `cam` is the
// canvas's event camera: null for an overlay canvas (whose world units are screen pixels).

#include "engine/core/Math.h"

namespace engine {
class Camera;
}  // namespace engine

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
 public:
  // The ray a screen point casts: through `cam`, or straight into the screen without one.
  static Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
  // Where that ray meets the rectangle's plane; false if it runs parallel or the plane is behind.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);
  // The same point in the rectangle's local units (the pivot at the origin).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
};

}  // namespace engine::ui
