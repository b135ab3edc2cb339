#pragma once
// An agent that walks on the navigation mesh. It places itself on the mesh where it wakes (the
// nearest point within 2 m) and is moved by the navigation world once a frame, after the
// updates and routines, by the frame's game-time step; the world writes its transform.
//
// Arrival: once the agent is within stoppingDistance of its destination it stops and its path
// ends (hasPath false, velocity zero). With a stoppingDistance below 5 cm it is set down on the
// destination when it comes within 5 cm, because the crowd's approach slows without end.
// A destination that cannot be reached gives a partial path to the nearest reachable point;
// the agent stops there with pathStatus Partial, and remainingDistance stays the distance to
// the destination.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationWorld;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavAgent final : public Component {
 public:
  NavAgent() = default;

  // Walks to the point of the mesh nearest to `target`. False (with a warning once) when the
  // agent is not on a mesh.
  bool SetDestination(Vector3 target);
  // Where the agent walks to (on the mesh); its own position while it has never been sent.
  Vector3 destination() const;
  // Forgets the path and stands; the destination becomes the agent's position.
  void ResetPath();

  // A stopped agent keeps its destination and path but does not move, and is not pushed by
  // others; unstopped, it walks on.
  bool isStopped() const { return _isStopped; }
  void SetIsStopped(bool stopped);

  // Metres per second, and metres per second squared.
  float speed() const { return _speed; }
  void SetSpeed(float metresPerSecond);
  float acceleration() const { return _acceleration; }
  void SetAcceleration(float metresPerSecondSquared);
  // Degrees per second the agent turns to face where it walks (with updateRotation).
  float angularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
  bool updateRotation() const { return _updateRotation; }
  void SetUpdateRotation(bool value) { _updateRotation = value; }
  float stoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float metres) { _stoppingDistance = metres < 0.0f ? 0.0f : metres; }
  // Body size for avoiding other agents (0.05 to 2 m); the mesh keeps its own bake radius.
  float radius() const { return _radius; }
  void SetRadius(float metres);
  float height() const { return _height; }
  void SetHeight(float metres);

  // Walking towards the destination (also while stopped on the way); false once arrived, after
  // ResetPath, or when no path was found.
  bool hasPath() const { return _hasPath; }
  // The path is still being searched (the search is spread over frames).
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const { return _pathStatus; }
  // Metres per second, world space; zero while stopped.
  Vector3 velocity() const;
  // The distance between the destination and the agent's position.
  float remainingDistance() const;
  bool isOnNavMesh() const { return _crowdIndex >= 0; }

  // Moves the agent to the point of the mesh nearest to `position` (within 2 m) at once,
  // keeping its destination. False if there is no mesh there.
  bool Warp(Vector3 position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  void WarnOffMesh(const char* what);

  float _speed = 3.5f;
  float _acceleration = 8.0f;
  float _angularSpeed = 120.0f;
  float _stoppingDistance = 0.0f;
  float _radius = 0.4f;
  float _height = 1.8f;
  bool _updateRotation = true;
  bool _isStopped = false;

  // Kept by the navigation world.
  Vector3 _destination;
  bool _hasDestination = false;
  bool _hasPath = false;
  NavMeshPathStatus _pathStatus = NavMeshPathStatus::PathComplete;
  int _crowdIndex = -1;
  Vector3 _written;  // the position last written to the transform; anything else is a teleport
  // This agent's transform while registered: the frame's walks reach it without going through
  // the game object and its component list.
  Transform* _transform = nullptr;
  bool _warnedOffMesh = false;
};

}  // namespace engine
