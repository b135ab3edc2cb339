#pragma once
// Marks walkable ground for the navigation mesh: a box (its top face is walked on) or, with a
// size.y of 0, a plane. In the object's local space, so the transform places, turns and scales
// it. Read when the mesh is baked (scene load or NavigationWorld::Rebuild).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshSurface final : public Component {
 public:
  Vector3 center;
  Vector3 size{10.0f, 0.0f, 10.0f};
};

}  // namespace engine
