#pragma once
// A navigation mesh baked apart from any scene, from boxes given as data, to ask whether one
// point can be walked to from another: for checking level data before a level is built. A box
// of the ground is walked on at its top face; an obstacle box is cut out, the agent radius kept
// clear around it, as NavMeshSurface and NavMeshObstacle are baked in a scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

struct NavBox {
  Vector3 center;
  Vector3 size;
  float yaw = 0.0f;  // degrees about the world's up axis
};

class NavMeshProbe {
 public:
  NavMeshProbe(const std::vector<NavBox>& ground, const std::vector<NavBox>& obstacles,
               const NavMeshBuildSettings& settings = {});
  ~NavMeshProbe();
  NavMeshProbe(const NavMeshProbe&) = delete;
  NavMeshProbe& operator=(const NavMeshProbe&) = delete;

  // Something walkable came of the boxes; else error() says why.
  bool ok() const;
  const std::string& error() const { return _error; }
  // A complete path leads from the mesh point nearest `from` to the one nearest `to`, both
  // within `reach` metres of the mesh on every axis.
  bool Reachable(Vector3 from, Vector3 to, float reach = 2.0f) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  std::string _error;
};

}  // namespace engine
