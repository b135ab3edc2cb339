#pragma once
// Transform helpers. Position, rotation and Euler angles are world values; local position and
// scale are local ones. Angles in degrees.

#include <initializer_list>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace Template::ExtensionMethods {

float GetDistanceTo(const engine::Transform& transform, const engine::Transform& toTransform);
// The unit direction from the transform's position to the target; the zero vector when the two
// coincide (there is no direction to give).
engine::Vector3 GetDirectionTo(const engine::Transform& transform, engine::Vector3 target);
engine::Vector3 GetDirectionTo(const engine::Transform& transform, const engine::Transform& toTransform);

// Makes each scene object or component of `children`, in order, a child of `transform`, keeping
// its world placement.
template <class Range>
void AddChildren(engine::Transform& transform, const Range& children) {
  for (auto* child : children) {
    MF_ASSERT(child != nullptr, "AddChildren: the list holds a null object");
    child->transform()->SetParent(&transform, true);
  }
}
template <class T>
void AddChildren(engine::Transform& transform, std::initializer_list<T*> children) {
  AddChildren<std::initializer_list<T*>>(transform, children);
}

// Every direct child's world position := zero; with `recursive`, their children's too.
void ResetChildPositions(engine::Transform& transform, bool recursive);
// Every direct child's object (with `recursive`, every descendant's) goes to the named layer;
// the transform's own object keeps its layer. An unknown name is logged and changes nothing.
void SetChildLayers(engine::Transform& transform, std::string_view layerName, bool recursive);

void AddX(engine::Transform& transform, float d);
void AddY(engine::Transform& transform, float d);
void AddZ(engine::Transform& transform, float d);
void SetPositionX(engine::Transform& transform, float v);
void SetPositionY(engine::Transform& transform, float v);
void SetPositionZ(engine::Transform& transform, float v);
void SetScaleX(engine::Transform& trans, float value);
void SetScaleY(engine::Transform& trans, float value);
void SetScaleZ(engine::Transform& trans, float value);
void SetLocalPositionX(engine::Transform& trans, float value);
void SetLocalPositionY(engine::Transform& trans, float value);
void SetLocalPositionZ(engine::Transform& trans, float value);
// That world Euler angle := value, the other two as eulerAngles() reads them.
void SetEulerAnglesX(engine::Transform& trans, float value);
void SetEulerAnglesY(engine::Transform& trans, float value);
void SetEulerAnglesZ(engine::Transform& trans, float value);

// World position := zero.
engine::Transform& ResetPos(engine::Transform& transform);
// World rotation := identity.
engine::Transform& ResetRot(engine::Transform& transform);
// Local scale := one.
engine::Transform& ResetScale(engine::Transform& transform);
engine::Transform& Reset(engine::Transform& transform);
engine::Transform& ResetPosRot(engine::Transform& transform);

}  // namespace Template::ExtensionMethods
