/*
 * Holds an agent's settings and walking intent and passes them to the NavigationWorld, which does
 * the moving. Calls that need a place in the crowd are guarded by isOnNavMesh; off the mesh, the
 * setters still store their values. OnEnable registers the agent and OnDisable unregisters it.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/Log.h"

namespace engine {

void NavAgent::OnEnable() { NavigationWorld::Instance().Register(*this); }

void NavAgent::OnDisable() {
  // Looks the world up and tests for null, so disabling an agent when none is found does nothing.
  if (NavigationWorld* world = Engine::Current().Find<NavigationWorld>()) world->Unregister(*this);
}

void NavAgent::WarnOffMesh(const char* what) {
  if (_warnedOffMesh) return;
  _warnedOffMesh = true;
  Log::Warning("NavAgent on '" + name() + "' is not on a navigation mesh: " + what);
}

bool NavAgent::SetDestination(Vector3 target) {
  if (!isOnNavMesh()) {
    WarnOffMesh("SetDestination ignored");
    return false;
  }
  NavigationWorld& world = NavigationWorld::Instance();
  Vector3 onMesh;
  // The search radius is unlimited, so a target far off the mesh is moved to it. On failure the
  // previous destination stays in force.
  if (!world.SamplePosition(target, onMesh, Mathf::Infinity)) return false;
  _destination = onMesh;
  _hasDestination = true;
  _hasPath = true;
  _pathStatus = NavMeshPathStatus::PathComplete;
  // A stopped agent only records the destination; SetIsStopped(false) sends the request later,
  // because _hasPath is already set.
  if (!_isStopped) world.RequestMove(*this);
  return true;
}

Vector3 NavAgent::destination() const {
  if (_hasDestination) return _destination;
  return isOnNavMesh() ? NavigationWorld::Instance().Position(*this) : transform()->position();
}

void NavAgent::ResetPath() {
  // Cleared even off the mesh, so destination() falls back to the agent's own position and
  // remainingDistance() becomes 0.
  _hasDestination = false;
  _hasPath = false;
  if (isOnNavMesh()) NavigationWorld::Instance().Halt(*this);
}

void NavAgent::SetIsStopped(bool stopped) {
  if (_isStopped == stopped) return;
  _isStopped = stopped;
  if (!isOnNavMesh()) return;
  NavigationWorld& world = NavigationWorld::Instance();
  if (stopped) {
    world.Halt(*this);
  } else if (_hasPath) {
    world.RequestMove(*this);
  }
}

void NavAgent::SetSpeed(float metresPerSecond) {
  _speed = std::max(0.0f, metresPerSecond);
  if (isOnNavMesh()) NavigationWorld::Instance().PushParameters(*this);
}

void NavAgent::SetAcceleration(float metresPerSecondSquared) {
  _acceleration = std::max(0.0f, metresPerSecondSquared);
  if (isOnNavMesh()) NavigationWorld::Instance().PushParameters(*this);
}

void NavAgent::SetRadius(float metres) {
  // Kept within 0.05 and 2 m: 5 is stored as 2.
  _radius = Mathf::Clamp(metres, 0.05f, 2.0f);
  if (isOnNavMesh()) NavigationWorld::Instance().PushParameters(*this);
}

void NavAgent::SetHeight(float metres) {
  _height = std::max(0.1f, metres);
  if (isOnNavMesh()) NavigationWorld::Instance().PushParameters(*this);
}

bool NavAgent::pathPending() const { return isOnNavMesh() && NavigationWorld::Instance().IsPending(*this); }

Vector3 NavAgent::velocity() const {
  if (!isOnNavMesh() || _isStopped) return Vector3::zero();
  return NavigationWorld::Instance().Velocity(*this);
}

float NavAgent::remainingDistance() const {
  Vector3 here = isOnNavMesh() ? NavigationWorld::Instance().Position(*this) : transform()->position();
  // A straight line, not the length of the path around obstacles.
  return Vector3::Distance(destination(), here);
}

bool NavAgent::Warp(Vector3 position) {
  if (!isActiveAndEnabled()) return false;
  NavigationWorld& world = NavigationWorld::Instance();
  world.Remove(*this);
  if (!world.Place(*this, position)) return false;
  // The kept destination is requested again from the new place; a stopped agent waits for
  // SetIsStopped(false).
  if (_hasPath && !_isStopped) world.RequestMove(*this);
  return true;
}

}  // namespace engine
