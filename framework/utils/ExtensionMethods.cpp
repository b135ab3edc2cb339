/*
 * Implements the transform helpers as short reads and writes on the engine's transform. The
 * single-axis setters share two templates that take a getter and a setter as member pointers, so
 * one body serves position, scale and angles. The child helpers walk the hierarchy recursively,
 * and the reset helpers return their argument so that they can be nested.
 */
#include "framework/utils/ExtensionMethods.h"

#include <string>

#include "engine/core/Layers.h"

namespace Template::ExtensionMethods {

using engine::Transform;
using engine::Vector3;

// Uses world positions, so the two transforms may have different parents.
float GetDistanceTo(const Transform& transform, const Transform& toTransform) {
  return Vector3::Distance(transform.position(), toTransform.position());
}

Vector3 GetDirectionTo(const Transform& transform, Vector3 target) {
  Vector3 d = target - transform.position();
  float length = d.magnitude();
  // From the origin to (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8); the test avoids
  // dividing by zero.
  return length > 0.0f ? d / length : Vector3::zero();
}

Vector3 GetDirectionTo(const Transform& transform, const Transform& toTransform) {
  return GetDirectionTo(transform, toTransform.position());
}

void ResetChildPositions(Transform& transform, bool recursive) {
  for (Transform* child : transform.children()) {
    // The parent is placed before its children, because moving it afterwards would carry them away
    // from zero. Without recursion, grandchildren simply move along with their parents.
    child->SetPosition(Vector3::zero());
    if (recursive) ResetChildPositions(*child, true);
  }
}

namespace {
// Takes the layer already resolved, so the name is looked up once and not again at each level of
// the recursion.
void SetLayers(Transform& transform, int layer, bool recursive) {
  for (Transform* child : transform.children()) {
    child->gameObject()->SetLayer(layer);
    if (recursive) SetLayers(*child, layer, true);
  }
}
}  // namespace

void SetChildLayers(Transform& transform, std::string_view layerName, bool recursive) {
  int layer = engine::LayerMask::NameToLayer(layerName);
  // A negative index means the name is unknown; returning here keeps it from reaching any object.
  if (layer < 0) {
    engine::Log::Error("SetChildLayers: no layer is named '" + std::string(layerName) + "'; the children of '" +
                       transform.gameObject()->name() + "' keep theirs");
    return;
  }
  SetLayers(transform, layer, recursive);
}

namespace {
// One component of a vector read, changed and written back.
template <class Get, class Set>
void SetAxis(Transform& t, int axis, float value, Get get, Set set) {
  // The getter's result is changed as a local vector and takes effect only through the setter.
  // Setting axis 1 of (1, 2, 3) to 5 writes back (1, 5, 3).
  Vector3 v = (t.*get)();
  v[axis] = value;
  (t.*set)(v);
}
// Like SetAxis, but relative to the current value: adding 2 to axis 0 of (1, 2, 3) writes (3, 2,
// 3).
template <class Get, class Set>
void AddToAxis(Transform& t, int axis, float delta, Get get, Set set) {
  Vector3 v = (t.*get)();
  v[axis] += delta;
  (t.*set)(v);
}
}  // namespace

// Moves along the world axis, whatever the transform's own rotation.
void AddX(Transform& t, float d) { AddToAxis(t, 0, d, &Transform::position, &Transform::SetPosition); }
void AddY(Transform& t, float d) { AddToAxis(t, 1, d, &Transform::position, &Transform::SetPosition); }
void AddZ(Transform& t, float d) { AddToAxis(t, 2, d, &Transform::position, &Transform::SetPosition); }
void SetPositionX(Transform& t, float v) { SetAxis(t, 0, v, &Transform::position, &Transform::SetPosition); }
void SetPositionY(Transform& t, float v) { SetAxis(t, 1, v, &Transform::position, &Transform::SetPosition); }
void SetPositionZ(Transform& t, float v) { SetAxis(t, 2, v, &Transform::position, &Transform::SetPosition); }
void SetScaleX(Transform& t, float v) { SetAxis(t, 0, v, &Transform::localScale, &Transform::SetLocalScale); }
void SetScaleY(Transform& t, float v) { SetAxis(t, 1, v, &Transform::localScale, &Transform::SetLocalScale); }
void SetScaleZ(Transform& t, float v) { SetAxis(t, 2, v, &Transform::localScale, &Transform::SetLocalScale); }
// Measured relative to the parent, unlike SetPositionX, which works in world space.
void SetLocalPositionX(Transform& t, float v) {
  SetAxis(t, 0, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void SetLocalPositionY(Transform& t, float v) {
  SetAxis(t, 1, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
void SetLocalPositionZ(Transform& t, float v) {
  SetAxis(t, 2, v, &Transform::localPosition, &Transform::SetLocalPosition);
}
// All three angles are read and written back together, so setting several axes in turn builds each
// call on the rotation left by the one before.
void SetEulerAnglesX(Transform& t, float v) { SetAxis(t, 0, v, &Transform::eulerAngles, &Transform::SetEulerAngles); }
void SetEulerAnglesY(Transform& t, float v) { SetAxis(t, 1, v, &Transform::eulerAngles, &Transform::SetEulerAngles); }
void SetEulerAnglesZ(Transform& t, float v) { SetAxis(t, 2, v, &Transform::eulerAngles, &Transform::SetEulerAngles); }

Transform& ResetPos(Transform& transform) {
  transform.SetPosition(Vector3::zero());
  return transform;
}

Transform& ResetRot(Transform& transform) {
  transform.SetRotation(engine::Quaternion::identity());
  return transform;
}

Transform& ResetScale(Transform& transform) {
  transform.SetLocalScale(Vector3::one());
  return transform;
}

// The innermost call runs first: position, then rotation, then scale. Only the scale is local, so
// a scaled parent still affects the final size.
Transform& Reset(Transform& transform) { return ResetScale(ResetRot(ResetPos(transform))); }

Transform& ResetPosRot(Transform& transform) { return ResetRot(ResetPos(transform)); }

}  // namespace Template::ExtensionMethods
