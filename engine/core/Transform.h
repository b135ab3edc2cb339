#pragma once
// Position, rotation and scale in a hierarchy. Children keep a sibling order (draw order for UI).
// World values are cached and recomputed lazily after a change to the node or an ancestor: the
// world rotation and the world position each on their own when only they are read (a rig reads
// bones it is about to turn), the whole matrix when it is.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override = default;

  Transform* parent() const { return _parent; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // A direct child by name, or a path "a/b/c" below this node.
  Transform* Find(std::string_view path) const;

  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return _localRotation; }
  // Inline, as the ones below: passed to a call, a quaternion went through memory (a stalled
  // 16-byte load of four 4-byte stores), and bones are turned many times a frame.
  void SetLocalRotation(Quaternion q) { StorePose(_localPosition, q.normalized(), _localScale); }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q) { StorePose(p, q.normalized(), _localScale); }

  Vector3 position() const {
    if (_dirty && !_positionFresh) RecomputePosition();
    return {_localToWorld(0, 3), _localToWorld(1, 3), _localToWorld(2, 3)};
  }
  void SetPosition(Vector3 p);
  Quaternion rotation() const {
    if (_rotationDirty) RecomputeRotation();
    return _worldRotation;
  }
  void SetRotation(Quaternion q) {
    StorePose(_localPosition, _parent ? (Quaternion::Inverse(_parent->rotation()) * q).normalized() : q.normalized(),
              _localScale);
  }
  // For a rotation already unit to rounding (a slerp's, a product of unit rotations): one Newton
  // step makes it unit again instead of a square root and a divide (1 / sqrt(n) is 1.5 - 0.5 n
  // to within 3/8 (n - 1)^2, under 4e-9 here). Anything further from unit length is normalised
  // as by SetLocalRotation and SetRotation. Inline, so the quaternion stays in registers.
  void SetLocalRotationNearUnit(Quaternion q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(std::fabs(n - 1.0f) < 1e-4f)) {
      SetLocalRotation(q);
      return;
    }
    const float k = 1.5f - 0.5f * n;
    StorePose(_localPosition, {q.x * k, q.y * k, q.z * k, q.w * k}, _localScale);
  }
  void SetRotationNearUnit(Quaternion q) {
    if (_parent) {
      SetRotation(q);
    } else {
      SetLocalRotationNearUnit(q);
    }
  }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // Scale in world space, ignoring any shear of rotated, non-uniformly scaled parents.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
  void SetRight(Vector3 r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

  const Matrix4x4& localToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
  }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulers, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Set on every change to this node or an ancestor (a write of the pose it already has is no
  // change); cleared by whoever watches it.
  bool hasChanged = true;

  // Bumped by every pose change of any transform, and by every re-parenting, so a service that
  // mirrors transforms (physics) can skip its scan of them when nothing moved. Never reset.
  static uint64_t poseEpoch();
  static uint64_t hierarchyEpoch();
  // Bumped each time this node's world pose is recomputed (after a change to it or an
  // ancestor), so a cache of something placed by it can tell it is still current.
  uint64_t worldVersion() const {
    UpdateWorld();
    return _worldVersion;
  }

 protected:
  // The UI's rectangle transform re-lays out when its parent or sibling place changes.
  virtual void OnTransformParentChanged() {}

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  // Stores a local pose and marks the subtree, unless it is bit for bit the pose already held:
  // a write that changes nothing (an animation holding a key, a rig at rest) leaves every world
  // matrix below current. Inline, like its callers above.
  void StorePose(Vector3 p, Quaternion q, Vector3 s) {
    if (std::memcmp(&p, &_localPosition, sizeof p) == 0 && std::memcmp(&q, &_localRotation, sizeof q) == 0 &&
        std::memcmp(&s, &_localScale, sizeof s) == 0)
      return;
    _localPosition = p;
    _localRotation = q;
    _localScale = s;
    MarkDirty();
  }
  void Detach();
  // Inline so that reading a current pose costs one test, not a call.
  void UpdateWorld() const {
    if (_dirty) RecomputeWorld();
  }
  void RecomputeWorld() const;
  // The world rotation alone, and the matrix's translation column alone (the parent's matrix
  // made current): the very operations RecomputeWorld performs for them, so the values agree.
  void RecomputeRotation() const;
  void RecomputePosition() const;

  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale{1, 1, 1};

  // Invariants: a node with a stale rotation has a stale matrix; a stale matrix (or rotation)
  // has stale ones below it; a current translation column under a stale matrix has only current
  // matrices above it.
  mutable bool _dirty = true;           // the world matrix is stale
  mutable bool _rotationDirty = true;   // the world rotation is stale
  mutable bool _positionFresh = false;  // the stale matrix's translation column is current
  mutable uint64_t _worldVersion = 0;
  mutable Matrix4x4 _localToWorld = Matrix4x4::Identity();
  mutable Quaternion _worldRotation;
};

}  // namespace engine
