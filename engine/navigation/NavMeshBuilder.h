#pragma once
// Recast's bake, from world-space input to a Detour navigation mesh. Internal to
// engine/navigation; no Recast or Detour type shows here.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"

class dtNavMesh;

namespace engine {

struct NavMeshInput {
  // Walkable faces, four world-space corners each, in order around the face.
  std::vector<std::array<Vector3, 4>> ground;
  struct Obstacle {
    std::vector<Vector2> footprint;  // convex, on the ground plane (x, z)
    float bottom = 0.0f;
    float top = 0.0f;
  };
  std::vector<Obstacle> obstacles;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct BakedNavMesh {
  NavMeshPtr mesh;
  int polygons = 0;
  Vector3 boundsMin;
  Vector3 boundsMax;
};

class NavMeshBuilder {
 public:
  // Null mesh, with the reason in `error`, when the input gives nothing walkable or a step fails.
  static BakedNavMesh Build(const NavMeshInput& input, const NavMeshBuildSettings& settings, std::string& error);
};

}  // namespace engine
