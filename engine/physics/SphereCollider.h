#pragma once
// A sphere of `radius` around `center`; under a non-uniform scale the largest axis scales it.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius() const { return _radius; }
  void SetRadius(float radius);
  ShapeKind kind() const override { return ShapeKind::Sphere; }

 protected:
  WorldShape MakeWorldShape(Vector3 worldCenter, Quaternion rotation, Vector3 scale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine
