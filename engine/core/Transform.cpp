/*
 * Keeps a tree of poses whose world values are worked out only when read. The pose setters end in
 * StorePose, which marks the subtree stale through MarkDirty; readers then call a Recompute method
 * that first brings the parent chain up to date. SetParent writes the pose fields itself, so it
 * also marks the subtree itself. Parentless nodes keep their sibling order in the scene rather
 * than in a child list. Two process-wide counters let outside caches notice pose and parent
 * changes.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// MarkDirty raises this once per node it visits, so moving a node with two freshly read children
// adds 3. Compare it for equality; the size of a step means nothing.
uint64_t g_poseEpoch = 0;
uint64_t g_hierarchyEpoch = 0;
}  // namespace

uint64_t Transform::poseEpoch() { return g_poseEpoch; }
uint64_t Transform::hierarchyEpoch() { return g_hierarchyEpoch; }

// Marking stops at a node whose rotation is stale and which keeps no translation: everything
// below it is stale already (see the invariants in the header).
void Transform::MarkDirty() {
  ++g_poseEpoch;
  hasChanged = true;
  if (_rotationDirty && !_positionFresh) return;
  _dirty = _rotationDirty = true;
  _positionFresh = false;
  for (Transform* c : _children) c->MarkDirty();
}

namespace {
typedef float Column __attribute__((vector_size(16)));

// One column of parent * local: the lanes of operator*'s sum, in its order.
inline void ComposeColumn(const Column p[4], const float local[4], float* out) {
  // Starting from +0 makes four -0 products sum to +0; starting from the first product would leave
  // -0.
  Column sum = {0.0f, 0.0f, 0.0f, 0.0f};
  sum += p[0] * local[0];
  sum += p[1] * local[1];
  sum += p[2] * local[2];
  sum += p[3] * local[3];
  std::memcpy(out, &sum, sizeof sum);
}

// parent * TRS(t, q, s) written straight into out: the same operations as Matrix4x4::TRS and
// Matrix4x4::operator* (the local matrix's zero and one entries included, since they decide the
// sign of a zero), so every bit agrees, without building the local matrix or copying results.
void ComposeWorld(const Matrix4x4& parent, Vector3 t, Quaternion q, Vector3 s, Matrix4x4& out) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Each inner row is one column of the matrix. A quarter turn about z has zz = wz = 0.5, so the
  // first column is (0, s.x, 0, 0): local x points along parent y.
  const float local[4][4] = {{(1 - 2 * (yy + zz)) * s.x, (2 * (xy + wz)) * s.x, (2 * (xz - wy)) * s.x, 0.0f},
                             {(2 * (xy - wz)) * s.y, (1 - 2 * (xx + zz)) * s.y, (2 * (yz + wx)) * s.y, 0.0f},
                             {(2 * (xz + wy)) * s.z, (2 * (yz - wx)) * s.z, (1 - 2 * (xx + yy)) * s.z, 0.0f},
                             {t.x, t.y, t.z, 1.0f}};
  // Copied with memcpy because a Column needs 16-byte alignment, which a plain float array need
  // not have.
  Column p[4];
  std::memcpy(p, parent.m, sizeof p);
  for (int c = 0; c < 4; ++c) ComposeColumn(p, local[c], out.m[c]);
}
}  // namespace

void Transform::RecomputeWorld() const {
  if (_parent) {
    _parent->UpdateWorld();
    ComposeWorld(_parent->_localToWorld, _localPosition, _localRotation, _localScale, _localToWorld);
    // The rotation may already have been refreshed alone by RecomputeRotation. The parent's is
    // current here, since a current matrix implies a current rotation.
    if (_rotationDirty) _worldRotation = (_parent->_worldRotation * _localRotation).normalized();
  } else {
    _localToWorld = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _worldRotation = _localRotation;
  }
  _dirty = _rotationDirty = _positionFresh = false;
  ++_worldVersion;
}

void Transform::RecomputeRotation() const {
  if (_parent) {
    // Climbs only to the nearest ancestor with a current rotation. Clearing the flag all along
    // that chain lets a later MarkDirty from above get down to this node again.
    if (_parent->_rotationDirty) _parent->RecomputeRotation();
    _worldRotation = (_parent->_worldRotation * _localRotation).normalized();
  } else {
    _worldRotation = _localRotation;
  }
  // _dirty stays set, because the matrix has not been rebuilt.
  _rotationDirty = false;
}

void Transform::RecomputePosition() const {
  if (!_parent) {
    RecomputeWorld();
    return;
  }
  // A child's position depends on the parent's rotation and scale too, so the parent's whole
  // matrix is needed.
  _parent->UpdateWorld();
  Column p[4];
  std::memcpy(p, _parent->_localToWorld.m, sizeof p);
  const float local[4] = {_localPosition.x, _localPosition.y, _localPosition.z, 1.0f};
  // Column 3 is the translation. The other three columns remain stale, so _dirty is left set and
  // _positionFresh records the exception.
  ComposeColumn(p, local, _localToWorld.m[3]);
  _positionFresh = true;
}

Vector3 Transform::lossyScale() const {
  if (!_parent) return _localScale;
  return Vector3::Scale(_parent->lossyScale(), _localScale);
}

void Transform::SetLocalPosition(Vector3 p) { StorePose(p, _localRotation, _localScale); }

void Transform::SetLocalScale(Vector3 s) { StorePose(_localPosition, _localRotation, s); }

void Transform::SetPosition(Vector3 p) {
  StorePose(_parent ? _parent->InverseTransformPoint(p) : p, _localRotation, _localScale);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Through the inverse pose rather than the inverse matrix: exact for rotations, no 4x4 inverse.
  Vector3 local = Quaternion::Inverse(rotation()) * (p - position());
  Vector3 s = lossyScale();
  // An axis of zero scale has no inverse and yields 0 instead of infinity or NaN. With scale 2 and
  // no rotation at (1, 0, 0), the point (5, 0, 0) gives 4 / 2 = 2.
  return {s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f, s.z != 0 ? local.z / s.z : 0.0f};
}

void Transform::Translate(Vector3 delta, Space space) {
  // Only the rotation is applied, so scale does not stretch the step.
  if (space == Space::Self) delta = TransformDirection(delta);
  SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulers, Space space) {
  Quaternion q = Quaternion::Euler(eulers);
  if (space == Space::Self) {
    // Multiplying on the right turns about the node's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(_localRotation * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(_localRotation * Quaternion::AngleAxis(degrees, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // For example, a half turn about y around (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    AssertFailed("index", "Transform child out of bounds", __FILE__, __LINE__);
  }
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (_parent) {
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
  }
  return static_cast<int>(gameObject()->scene()->RootIndex(this));
}

void Transform::SetSiblingIndex(int index) {
  if (_parent) {
    auto& list = _parent->_children;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, so the index counts the remaining siblings: with three children,
    // index 3 becomes 2, the last place.
    size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), this);
  } else {
    gameObject()->scene()->MoveRoot(this, static_cast<size_t>(std::max(index, 0)));
  }
  OnTransformParentChanged();
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(_parent ? _parent->childCount() : static_cast<int>(gameObject()->scene()->roots().size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this node, so a node counts as its own child; SetParent relies on that to
  // refuse itself as parent.
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // The first child of a matching name is final: if two are called "a" and only the second holds
    // "b", "a/b" finds nothing. An empty path returns this node.
    const Transform* next = nullptr;
    for (Transform* c : node->_children)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(node);
}

void Transform::Detach() {
  if (_parent) {
    auto& list = _parent->_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _parent = nullptr;
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // A cycle would make the walks up the parents and down the children endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot make '" + gameObject()->name() + "' a child of its own descendant '" +
               parent->gameObject()->name() + "'");
    return;
  }
  // Read before detaching, while the old parent still defines the world pose.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Transform* old = _parent;
  Detach();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (worldPositionStays) {
    if (parent) {
      Vector3 ps = parent->lossyScale();
      _localPosition = parent->InverseTransformPoint(wp);
      _localRotation = (Quaternion::Inverse(parent->rotation()) * wr).normalized();
      // World scale 6 under a parent scale of 2 stores 3. On an axis where the parent's scale is
      // zero, the world scale is stored undivided.
      _localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    } else {
      _localPosition = wp;
      _localRotation = wr;
      _localScale = ws;
    }
  }
  ++g_hierarchyEpoch;
  _rotationDirty = _positionFresh = false;  // force the walk below to reach every descendant
  MarkDirty();
  // Called once links, pose and stale flags are all in place, so both callbacks can read the new
  // world pose.
  gameObject()->scene()->OnParentChanged(this, old);
  OnTransformParentChanged();
}

}  // namespace engine
