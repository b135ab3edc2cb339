#pragma once
// A joint holds the Rigidbody on its own object to a connected body, or to a fixed point in the
// world when it has none. Its frame (the anchor and axes, in each body's space) is fixed the
// first time it connects and kept from then on, so bodies that leave the world and come back
// (a ragdoll switched from kinematic to dynamic) are held in the same relation as before.
// The bodies it joins do not collide with each other unless enableCollision is set.
// A joint whose connected body is gone, disabled or outside the world holds nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsHandle.h"

namespace engine {

class BulletWorld;
class Rigidbody;

enum class JointKind { Hinge, Character };

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return _connectedBody.get(); }
  void SetConnectedBody(Rigidbody* body);
  // The point the joint turns about, in this object's local space.
  Vector3 anchor() const { return _anchor; }
  void SetAnchor(Vector3 anchor);
  // The main axis (the hinge's axis, the twist axis of a character joint), local space.
  Vector3 axis() const { return _axis; }
  void SetAxis(Vector3 axis);
  // With it (the default) the connected anchor is worked out when the joint connects, so that
  // the bodies stay where they are; without it, connectedAnchor is used as given.
  bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool value);
  // The anchor in the connected body's local space (world space without a connected body).
  Vector3 connectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(Vector3 anchor);
  bool enableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool value);

  // Whether the joint holds its bodies together in the world right now.
  bool IsConnected() const;
  virtual JointKind kind() const = 0;

  const PhysicsHandle& physicsHandle() const { return _handle; }

 protected:
  Joint() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call it when a setting changes; the joint reconnects with it before the next step.
  void Changed(bool frameChanged);

 private:
  friend class BulletWorld;
  Ref<Rigidbody> _connectedBody;
  Vector3 _anchor;
  Vector3 _axis{1, 0, 0};
  Vector3 _connectedAnchor;
  bool _autoConfigureConnectedAnchor = true;
  bool _enableCollision = false;
  PhysicsHandle _handle;
};

}  // namespace engine
