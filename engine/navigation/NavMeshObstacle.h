#pragma once
// A box that agents walk around (cover, walls): its footprint, from its base to its top, is cut
// out of the navigation mesh, with the agent radius kept clear around it. In the object's local
// space. Baked in: moving it later changes the mesh only at the next NavigationWorld::Rebuild.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshObstacle final : public Component {
 public:
  Vector3 center;
  Vector3 size{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
