#pragma once
// A collider gives its object a shape in the physics world, on the object's layer. With a
// Rigidbody on its object or an ancestor it moves with that body; without one it is static and
// follows its transform whenever something moves it.
//
// The world holds a collider from the moment it is enabled on an active object until it is
// disabled, its object deactivated, or it (or an ancestor) is asked to be destroyed: a Destroy
// request takes it out of queries and of the simulation at once, not at the end of the frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class BulletWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  // The shape's centre in the object's local space.
  Vector3 center() const { return _center; }
  void SetCenter(Vector3 center);

  // The body this collider moves with: the nearest live Rigidbody on its object or an ancestor;
  // none for a static collider.
  Rigidbody* attachedRigidbody() const;
  // A world-space box around the shape, from the transform as it stands now.
  Bounds bounds() const { return worldShape().bounds(); }
  // The shape placed in the world by the transform as it stands now.
  WorldShape worldShape() const;
  virtual ShapeKind kind() const = 0;

  const PhysicsHandle& physicsHandle() const { return _handle; }

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call it when a dimension changes, so the world rebuilds the shape.
  void ShapeChanged();
  // The shape centred at `worldCenter` with the object's world rotation; `scale` is the
  // object's world scale with its signs dropped.
  virtual WorldShape MakeWorldShape(Vector3 worldCenter, Quaternion rotation, Vector3 scale) const = 0;

 private:
  friend class BulletWorld;
  Vector3 _center;
  PhysicsHandle _handle;
};

}  // namespace engine
