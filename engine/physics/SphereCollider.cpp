/*
 * Stores a radius clamped to zero or more, then calls ShapeChanged; the world sphere's radius is
 * multiplied by the largest scale component.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  _radius = std::max(0.0f, radius);
  ShapeChanged();
}

WorldShape SphereCollider::MakeWorldShape(Vector3 worldCenter, Quaternion rotation, Vector3 scale) const {
  return WorldShape::Sphere(worldCenter, rotation, _radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
