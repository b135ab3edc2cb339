/*
 * Gives physics a box's world shape and reports each resize.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
  _size = size;
  ShapeChanged();
}

WorldShape BoxCollider::MakeWorldShape(Vector3 worldCenter, Quaternion rotation, Vector3 scale) const {
  // Half extents: size 2 at scale 3 gives 3.
  return WorldShape::Box(worldCenter, rotation, Vector3::Scale(_size, scale) * 0.5f);
}

}  // namespace engine
