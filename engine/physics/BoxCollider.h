#pragma once
// A box, `size` long on each local axis (before the object's scale), centred at `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return _size; }
  void SetSize(Vector3 size);
  ShapeKind kind() const override { return ShapeKind::Box; }

 protected:
  WorldShape MakeWorldShape(Vector3 worldCenter, Quaternion rotation, Vector3 scale) const override;

 private:
  Vector3 _size{1, 1, 1};
};

}  // namespace engine
