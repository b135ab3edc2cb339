#pragma once
// A body the physics world moves. Dynamic bodies fall, collide and drive their transform after
// every fixed step; kinematic bodies follow their transform (or MovePosition / MoveRotation) and
// push dynamic ones out of the way. The colliders on the body's object and on descendants that
// have no nearer body of their own make up its shape; its centre of mass is their volume-weighted
// centre. Units: kilograms, metres, seconds; angular velocities in degrees per second.

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsHandle.h"

namespace engine {

class BulletWorld;

enum class ForceMode {
  Force,          // newtons, applied over the next fixed step
  Acceleration,   // metres per second squared over the next fixed step, whatever the mass
  Impulse,        // newton seconds, at once
  VelocityChange  // metres per second, at once, whatever the mass
};

// Axes along and about which a dynamic body may not move, in world axes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return _mass; }
  // Kilograms, more than 0; anything else is refused with an error.
  void SetMass(float mass);

  bool isKinematic() const { return _isKinematic; }
  // Switching takes the body out of the world and puts it back as the new kind at once, so an
  // impulse right after making a body dynamic moves it. A body made dynamic starts at rest.
  void SetIsKinematic(bool kinematic);

  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool use);

  // Damping, 0 upwards: with no other force, velocity falls by a factor e^-drag each second
  // (angular velocity by e^-angularDrag).
  float drag() const { return _drag; }
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);

  // Speeds below which a dynamic body may fall asleep once it has stayed below them for a while:
  // metres per second and degrees per second. A chain of jointed bodies (a ragdoll) keeps
  // quivering a little where it lies and needs higher ones to come to rest.
  float sleepLinearThreshold() const { return _sleepLinear; }
  float sleepAngularThreshold() const { return _sleepAngular; }
  // Negative values are taken as 0.
  void SetSleepThresholds(float metresPerSecond, float degreesPerSecond);

  RigidbodyConstraints constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints constraints);

  // Of the centre of mass. Setting either on a kinematic body does nothing: it moves as its
  // transform does, and reads back the velocity of that motion.
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;  // degrees per second about each world axis
  void SetAngularVelocity(Vector3 degreesPerSecond);

  // The body's pose is its transform's; setting it teleports the body at the next fixed step.
  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  // Moves the body there at the next fixed step. A kinematic body gets the velocity of that
  // move, so it pushes what it meets; a dynamic one keeps its velocity.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // Does nothing on a kinematic body or one outside the world. Wakes the body.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  // In the object's local space, without its scale.
  Vector3 centerOfMass() const;
  Vector3 worldCenterOfMass() const;

  // A dynamic body at rest for a while sleeps until something touches or pushes it.
  bool IsSleeping() const;
  // Stops the body and takes it as at rest: with every body jointed to it at rest too and
  // nothing on the move near, it leaves the simulation where it stands at the next step.
  void Sleep();
  void WakeUp();

  const PhysicsHandle& physicsHandle() const { return _handle; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletWorld;
  void SettingsChanged();

  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _isKinematic = false;
  bool _useGravity = true;
  float _sleepLinear = 0.25f;
  float _sleepAngular = 0.25f * Mathf::Rad2Deg;
  RigidbodyConstraints _constraints = RigidbodyConstraints::None;
  // While out of the world: the velocities it takes back in.
  Vector3 _velocity;
  Vector3 _angularVelocity;
  std::optional<Vector3> _movePosition;
  std::optional<Quaternion> _moveRotation;
  PhysicsHandle _handle;
};

}  // namespace engine
