#pragma once
// A collider's shape placed in the world: the exact geometry that raycasts and overlap tests
// run against. Pure math, no physics library: the queries are analytic, so a hit on a box face
// has the face's normal exactly and a distance good to float precision.

#include "engine/core/Math.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center;
  Quaternion rotation;         // the collider's frame; the box's faces and the capsule's axis lie in it
  Vector3 halfExtents;         // box, world units, never negative
  float radius = 0.0f;         // sphere and capsule
  Vector3 segmentA, segmentB;  // capsule: the ends of its axis, the centres of the two caps
  int capsuleAxis = 1;         // capsule: which axis of `rotation` it lies along (0 x, 1 y, 2 z)

  static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
  static WorldShape Sphere(Vector3 center, Quaternion rotation, float radius);
  // A capsule along axis `axis` of `rotation`, `halfSegment` from its centre to each cap centre.
  static WorldShape Capsule(Vector3 center, Quaternion rotation, int axis, float halfSegment, float radius);

  // The first point where a ray from `origin` along the unit `direction` enters the shape, no
  // further than maxDistance. A ray that starts inside the shape does not hit it, so a ray cast
  // from within an object's own collider sees what lies beyond.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) const;
  // Whether any point of the shape lies within `r` of `c` (touching counts).
  bool OverlapsSphere(Vector3 c, float r) const;
  // Whether `p` lies strictly inside.
  bool Contains(Vector3 p) const;
  Bounds bounds() const;
};

}  // namespace engine
