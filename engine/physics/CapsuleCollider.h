#pragma once
// A capsule: a cylinder with a half sphere at each end, `height` long overall (caps included)
// along local axis `direction` (0 x, 1 y, 2 z). The axis's scale stretches the height, the
// larger of the other two scales the radius; a height below two radii gives a sphere.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return _radius; }
  void SetRadius(float radius);
  float height() const { return _height; }
  void SetHeight(float height);
  int direction() const { return _direction; }
  void SetDirection(int axis);
  ShapeKind kind() const override { return ShapeKind::Capsule; }

 protected:
  WorldShape MakeWorldShape(Vector3 worldCenter, Quaternion rotation, Vector3 scale) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace engine
