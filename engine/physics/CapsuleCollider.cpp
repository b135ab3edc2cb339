/*
 * Clamps and stores a capsule's dimensions, then combines them with the object's scale into the
 * radius and cylinder half-length that the world shape takes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::max(0.0f, radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::max(0.0f, height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("A capsule's direction is 0 (x), 1 (y) or 2 (z); the capsule on '" + name() + "' keeps " +
               std::to_string(_direction));
    return;
  }
  _direction = axis;
  ShapeChanged();
}

WorldShape CapsuleCollider::MakeWorldShape(Vector3 worldCenter, Quaternion rotation, Vector3 scale) const {
  float across = std::max(scale[(_direction + 1) % 3], scale[(_direction + 2) % 3]);
  float r = _radius * across;
  // Holding half to at least r keeps half - r from going negative: at scale 1, height 2 and radius
  // 0.5 give 0.5, while height 0.6 gives 0.
  float half = std::max(_height * scale[_direction] * 0.5f, r);
  return WorldShape::Capsule(worldCenter, rotation, _direction, half - r, r);
}

}  // namespace engine
