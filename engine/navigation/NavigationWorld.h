#pragma once
// The navigation service: bakes the navigation mesh of a scene and moves its NavAgents.
//
// The mesh is baked from the scene's NavMeshSurface (walkable ground) and NavMeshObstacle
// (boxes to walk around) components when the scene has been built and before its objects wake,
// so agents that wake find it; Rebuild bakes again on demand. A scene without surfaces has no
// mesh and costs nothing. Agents are moved as one Detour crowd, once per frame after the
// updates and routines (the engine's animate step), by the frame's game-time step: a time scale
// of 0 holds them. Same scene, same calls, same positions, frame for frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

class NavAgent;

class NavigationWorld final : public Subsystem {
 public:
  NavigationWorld();
  ~NavigationWorld() override;

  static NavigationWorld& Instance() { return Engine::Current().Get<NavigationWorld>(); }

  // Used by the next bake. Kept across scenes.
  const NavMeshBuildSettings& buildSettings() const { return _settings; }
  void SetBuildSettings(const NavMeshBuildSettings& settings) { _settings = settings; }

  // Bakes the active scene's mesh again (after obstacles moved, say) and puts every agent back
  // on it where it stands, walking on to its destination. False, with a warning, if the scene
  // has surfaces but nothing walkable came of them.
  bool Rebuild();
  bool hasMesh() const;
  int polygonCount() const { return _polygons; }
  // Wall-clock milliseconds the last bake took.
  double lastBakeMilliseconds() const { return _bakeMilliseconds; }

  // The point of the mesh nearest to `position` within `maxDistance` on every axis.
  bool SamplePosition(Vector3 position, Vector3& onMesh, float maxDistance) const;
  // The corners of the shortest path between the points of the mesh nearest to `from` and
  // `to`, both ends included; empty when there is no mesh. `partial` tells whether the path
  // stops short of `to` because it cannot be reached.
  std::vector<Vector3> FindPath(Vector3 from, Vector3 to, bool* partial = nullptr) const;

  int agentCount() const { return static_cast<int>(_agents.size()); }
  // How many other agents an agent on the mesh avoids, on average, as of the last step: what a
  // crowd's cost per agent grows with (the crowd looks at the nearest six at most).
  double meanNeighbours() const;

  void OnSceneBuilt(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;
  void OnAnimate() override;
  // Late in its phase: when an agent's first wake creates this service from inside another
  // service's step, it is added behind the one the engine is walking, not in front of it.
  int Order() const override { return 900; }

 private:
  friend class NavAgent;
  struct Impl;

  void EnsureBaked() const;
  bool Bake(Scene& scene, bool warnIfEmpty);
  void Clear();
  void ResetCrowd(int capacity);
  void PlaceAll();

  // For NavAgent.
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  bool Place(NavAgent& agent, Vector3 position);
  void Remove(NavAgent& agent);
  bool RequestMove(NavAgent& agent);
  void Halt(NavAgent& agent);
  void PushParameters(NavAgent& agent);
  bool IsPending(const NavAgent& agent) const;
  Vector3 Velocity(const NavAgent& agent) const;
  Vector3 Position(const NavAgent& agent) const;
  void Step(float dt);

  std::unique_ptr<Impl> _impl;
  NavMeshBuildSettings _settings;
  std::vector<Ref<NavAgent>> _agents;  // in wake order: the crowd's order, so runs replay
  int _polygons = 0;
  double _bakeMilliseconds = 0.0;
  mutable bool _needsBake = false;
};

}  // namespace engine
