/*
 * Reduces a drag to a sign per axis, dropping its length.
 */
#include "framework/utils/InputExtensionMethods.h"

#include "engine/input/Input.h"

namespace Template::InputExtensionMethods {
namespace {
float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
}  // namespace

// A click at (100, 100) with the pointer now at (130, 100) gives (1, 0); there is no dead zone.
engine::Vector2 GetDragDirection(engine::Vector2 clickPoint) {
  engine::Vector2 d = engine::Input::pointerPosition() - clickPoint;
  return {Sign(d.x), Sign(d.y)};
}

}  // namespace Template::InputExtensionMethods
