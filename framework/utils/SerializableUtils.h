#pragma once
// Plain value records that mirror the engine's vector and quaternion, for storage and logs.
// They convert to and from the engine types field by field.

#include <string>

#include "engine/core/Math.h"

namespace Template::SerializableUtils {

struct SerializableVector3 {
  float x = 0, y = 0, z = 0;

  constexpr SerializableVector3() = default;
  constexpr SerializableVector3(float rX, float rY, float rZ) : x(rX), y(rY), z(rZ) {}
  constexpr SerializableVector3(engine::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  constexpr operator engine::Vector3() const { return {x, y, z}; }

  // "[1, 2.5, -0.1]": each field in the float's shortest form (NumberFormat::FormatFloat).
  std::string ToString() const;
  constexpr bool operator==(const SerializableVector3&) const = default;
};

struct SerializableQuaternion {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr SerializableQuaternion() = default;
  constexpr SerializableQuaternion(float rX, float rY, float rZ, float rW) : x(rX), y(rY), z(rZ), w(rW) {}
  constexpr SerializableQuaternion(engine::Quaternion q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
  constexpr operator engine::Quaternion() const { return {x, y, z, w}; }

  // "[0, 0, 0, 1]".
  std::string ToString() const;
  constexpr bool operator==(const SerializableQuaternion&) const = default;
};

}  // namespace Template::SerializableUtils
