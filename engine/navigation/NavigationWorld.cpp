#include "engine/navigation/NavigationWorld.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NearestPoly.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Agents wake on the mesh if it lies within this far of them, on every axis (metres).
constexpr float kPlacementReach = 2.0f;
// The crowd's approach to a goal slows without end; closer than this counts as there (metres).
constexpr float kArrivalSnap = 0.05f;
// Largest agent radius the crowd is set up for (its neighbour grid and placement queries).
constexpr float kMaxAgentRadius = 2.0f;
// Path search nodes: far more than a level's few hundred polygons need.
constexpr int kQueryNodes = 2048;
// A longer route is cut off at this many polygons, and FindPath then reports it as partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;
// Place doubles the capacity when the slots run out, so 64 becomes 128.
constexpr int kInitialCapacity = 64;

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
void Set(float* out, Vector3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Convex hull of points on the ground plane (monotone chain), counter-clockwise.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p) {
  std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // The corners of an upright box fall on each other in pairs when seen from above. unique only
  // removes neighbours, so it needs the sort before it.
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vector2> h(2 * p.size());
  size_t k = 0;
  // Lower chain, from left to right. The test for <= 0 drops points on a straight edge as well as
  // right turns, so only true corners stay.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0.0f) --k;
    h[k++] = p[i];
  }
  // Upper chain, back from right to left. t keeps the pops from eating into the finished lower
  // chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0.0f) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry goes. The corners (0,0),
  // (0,1), (1,0), (1,1) leave k at 5 and give (0,0), (1,0), (1,1), (0,1).
  h.resize(k - 1);
  return h;
}

NavMeshInput Gather(Scene& scene) {
  NavMeshInput input;
  for (NavMeshSurface* s : scene.FindObjectsOfType<NavMeshSurface>()) {
    if (!s->enabled()) continue;
    // A negative size means the same box as its positive; a size.y of 0 is fine, as only x and z
    // need an extent.
    Vector3 half = Vector3{std::fabs(s->size.x), std::fabs(s->size.y), std::fabs(s->size.z)} * 0.5f;
    if (half.x <= 0.0f || half.z <= 0.0f) {
      Log::Warning("NavMeshSurface on '" + s->name() + "' has no area: it is left out of the navigation mesh");
      continue;
    }
    const Transform* t = s->transform();
    // The top is taken in local space and the corners go through the transform afterwards, so a
    // tilted object gives a sloping face.
    float top = s->center.y + half.y;
    std::array<Vector3, 4> face;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
      face[i] = t->TransformPoint({s->center.x + corners[i][0] * half.x, top, s->center.z + corners[i][1] * half.z});
    input.ground.push_back(face);
  }
  for (NavMeshObstacle* o : scene.FindObjectsOfType<NavMeshObstacle>()) {
    if (!o->enabled()) continue;
    Vector3 half = Vector3{std::fabs(o->size.x), std::fabs(o->size.y), std::fabs(o->size.z)} * 0.5f;
    const Transform* t = o->transform();
    NavMeshInput::Obstacle ob;
    // Reversed infinities, so that the first corner sets both ends of the range.
    ob.bottom = Mathf::Infinity;
    ob.top = -Mathf::Infinity;
    std::vector<Vector2> points;
    // Each bit of i picks a side on one axis: 5 is binary 101, which gives +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
      Vector3 local{o->center.x + ((i & 1) ? half.x : -half.x), o->center.y + ((i & 2) ? half.y : -half.y),
                    o->center.z + ((i & 4) ? half.z : -half.z)};
      Vector3 w = t->TransformPoint(local);
      points.push_back({w.x, w.z});
      // The height range spans all eight corners, so a tilted box is cut out as an upright prism
      // around it, not as its exact shape.
      ob.bottom = std::min(ob.bottom, w.y);
      ob.top = std::max(ob.top, w.y);
    }
    ob.footprint = ConvexHull(std::move(points));
    // A box with no width seen from above leaves fewer than three hull points and cuts nothing
    // out.
    if (ob.footprint.size() >= 3) input.obstacles.push_back(std::move(ob));
  }
  return input;
}

dtCrowdAgentParams ParamsOf(const NavAgent& agent) {
  dtCrowdAgentParams p{};
  p.radius = agent.radius();
  p.height = agent.height();
  p.maxAcceleration = agent.acceleration();
  p.maxSpeed = agent.speed();
  // Other agents are avoided, and kept apart, within eight radii: 2.8 m for an enemy (0.35 m),
  // which reaches the nearest one or two of a full wave on a level's field (17 m² an agent, some
  // 2 m to the nearest). Detour's examples take twelve, which reaches about twice as many for a
  // fifth more work an agent at every crowd size; the levels' win rates are the same at both
  // (within the runs' noise). Four radii make enemies walk bunched together. The path shortcut
  // range is Detour's (thirty radii).
  p.collisionQueryRange = agent.radius() * 8.0f;
  p.pathOptimizationRange = agent.radius() * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.0f;
  return p;
}

}  // namespace

struct NavigationWorld::Impl {
  // A stopped agent's place before the crowd step, to put it back after.
  struct Pin {
    // The slot in the crowd, not the place in _agents.
    int index;
    dtPolyRef ref;
    float pos[3];
  };

  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  int capacity = 0;
  dtQueryFilter filter;
  std::vector<Pin> pins;  // kept between frames for its capacity
  Vector3 boundsMin;
  Vector3 boundsMax;
  float climb = 0.0f;  // the mesh's walkable climb: the nearest-polygon search's allowance

  dtPolyRef Nearest(Vector3 p, const float* halfExtents, Vector3& onMesh) const {
    float c[3], out[3];
    Set(c, p);
    dtPolyRef ref = 0;
    // Finding nothing in the box is a success with a ref of 0 to Detour, so both are tested.
    // onMesh is left alone on failure.
    if (dtStatusFailed(query->findNearestPoly(c, halfExtents, &filter, &ref, out)) || ref == 0) return 0;
    onMesh = V(out);
    return ref;
  }

  // Half extents of a box around `p` that holds the whole mesh, each capped at `cap`.
  void Reaching(Vector3 p, float cap, float* half) const {
    // The farther bound on each axis decides: with p at 5 and bounds from 0 to 20 the half extent
    // is 15.1. It stays finite even with an infinite cap.
    for (int i = 0; i < 3; ++i)
      half[i] = std::min(cap, std::max(std::fabs(p[i] - boundsMin[i]), std::fabs(p[i] - boundsMax[i])) + 0.1f);
  }

  // The nearest point of the mesh within the box `full` (half extents): what Nearest gives for
  // it, without a polygon test for each of the box's polygons.
  dtPolyRef NearestWithin(Vector3 p, const float* full, Vector3& onMesh) const {
    float c[3], out[3];
    Set(c, p);
    dtPolyRef ref = nav_detail::FindNearestPoly(*query, filter, c, full, climb, out);
    if (ref != 0) onMesh = V(out);
    return ref;
  }

  // The nearest point of the mesh, however far.
  dtPolyRef NearestAnywhere(Vector3 p, Vector3& onMesh) const {
    float half[3];
    Reaching(p, Mathf::Infinity, half);
    return NearestWithin(p, half, onMesh);
  }
};

NavigationWorld::NavigationWorld() : _impl(std::make_unique<Impl>()) {
  // Made on first use, maybe after the scene was built: bake it when first needed.
  _needsBake = SceneManager::HasActiveScene();
}

// Agents may outlive this object; with -1 they count as outside a crowd.
NavigationWorld::~NavigationWorld() {
  for (const Ref<NavAgent>& a : _agents)
    if (NavAgent* agent = a.get()) agent->_crowdIndex = -1;
}

bool NavigationWorld::hasMesh() const {
  EnsureBaked();
  return _impl->mesh != nullptr;
}

void NavigationWorld::EnsureBaked() const {
  if (!_needsBake) return;
  // Cleared before the bake, because Bake reaches SamplePosition through PlaceAll and that calls
  // EnsureBaked again. It also means a failed bake is not tried again on every query.
  _needsBake = false;
  if (SceneManager::HasActiveScene()) const_cast<NavigationWorld*>(this)->Bake(SceneManager::GetActiveScene(), false);
}

// Drops the crowd and the query before the mesh they point into. _agents is kept, so that a
// following bake can place the same agents again.
void NavigationWorld::Clear() {
  for (const Ref<NavAgent>& a : _agents)
    if (NavAgent* agent = a.get()) agent->_crowdIndex = -1;
  _impl->crowd.reset();
  _impl->query.reset();
  _impl->mesh.reset();
  _impl->capacity = 0;
  _polygons = 0;
}

bool NavigationWorld::Bake(Scene& scene, bool warnIfEmpty) {
  auto started = std::chrono::steady_clock::now();
  NavMeshInput input = Gather(scene);
  Clear();
  if (input.ground.empty()) {
    if (warnIfEmpty) Log::Warning("Navigation: scene '" + scene.name() + "' has no NavMeshSurface to bake");
    return false;
  }
  std::string error;
  BakedNavMesh baked = NavMeshBuilder::Build(input, _settings, error);
  if (!baked.mesh) {
    Log::Warning("Navigation: the mesh of scene '" + scene.name() + "' could not be baked: " + error);
    return false;
  }
  _impl->mesh = std::move(baked.mesh);
  _impl->query.reset(dtAllocNavMeshQuery());
  if (!_impl->query || dtStatusFailed(_impl->query->init(_impl->mesh.get(), kQueryNodes))) {
    Log::Warning("Navigation: no path search for scene '" + scene.name() + "' (out of memory)");
    Clear();
    return false;
  }
  _impl->boundsMin = baked.boundsMin;
  _impl->boundsMax = baked.boundsMax;
  _impl->climb = nav_detail::WalkableClimb(*_impl->mesh);
  _polygons = baked.polygons;
  ResetCrowd(std::max(kInitialCapacity, 2 * static_cast<int>(_agents.size())));
  PlaceAll();
  _bakeMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return true;
}

bool NavigationWorld::Rebuild() {
  _needsBake = false;
  if (!SceneManager::HasActiveScene()) return false;
  return Bake(SceneManager::GetActiveScene(), true);
}

void NavigationWorld::ResetCrowd(int capacity) {
  // RequestMove, Halt and the getters check only the index before they use the crowd, so no index
  // may outlive the crowd that gave it.
  for (const Ref<NavAgent>& a : _agents)
    if (NavAgent* agent = a.get()) agent->_crowdIndex = -1;
  _impl->crowd.reset(dtAllocCrowd());
  _impl->capacity = 0;
  if (!_impl->crowd || !_impl->crowd->init(capacity, kMaxAgentRadius, _impl->mesh.get())) {
    Log::Warning("Navigation: the crowd of " + std::to_string(capacity) + " agents could not be made");
    _impl->crowd.reset();
    return;
  }
  _impl->capacity = capacity;
  // Medium-quality adaptive sampling for avoiding one another.
  dtObstacleAvoidanceParams avoid = *_impl->crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  // Slot 0 is the one ParamsOf selects with obstacleAvoidanceType.
  _impl->crowd->setObstacleAvoidanceParams(0, &avoid);
}

void NavigationWorld::PlaceAll() {
  for (const Ref<NavAgent>& a : _agents) {
    NavAgent* agent = a.get();
    // Agents already in the crowd are passed over. That matters when Place runs out of slots
    // within this loop: the nested PlaceAll has then placed the rest already.
    if (!agent || agent->_crowdIndex >= 0) continue;
    if (!Place(*agent, agent->transform()->position())) continue;
    // The mesh may have changed since the destination was set, so it is moved to the nearest point
    // of the new one, however far.
    if (agent->_hasDestination) {
      Vector3 onMesh;
      if (SamplePosition(agent->_destination, onMesh, Mathf::Infinity)) agent->_destination = onMesh;
    }
    if (agent->_hasPath && !agent->_isStopped) RequestMove(*agent);
  }
}

void NavigationWorld::OnSceneBuilt(Scene& scene) {
  _needsBake = false;
  Bake(scene, false);
}

void NavigationWorld::OnSceneUnloading(Scene&) {
  Clear();
  _agents.clear();
  _needsBake = false;
}

// ---- agents ---------------------------------------------------------------------------------

void NavigationWorld::Register(NavAgent& agent) {
  EnsureBaked();
  _agents.emplace_back(&agent);
  agent._transform = agent.transform();
  if (!_impl->crowd) {
    agent.WarnOffMesh("there is no mesh in this scene");
    return;
  }
  // Enabled again after a pause, it walks on to where it was going.
  if (Place(agent, agent.transform()->position()) && agent._hasPath && !agent._isStopped) RequestMove(agent);
}

void NavigationWorld::Unregister(NavAgent& agent) {
  Remove(agent);
  // Entries whose agent is already gone are swept out on the same pass.
  std::erase_if(_agents, [&](const Ref<NavAgent>& a) { return a.get() == &agent || !a; });
}

bool NavigationWorld::Place(NavAgent& agent, Vector3 position) {
  // This forgets the old index without freeing its slot, so an agent still in the crowd has to go
  // through Remove first.
  agent._crowdIndex = -1;
  if (!_impl->crowd) return false;
  const float reach[3] = {kPlacementReach, kPlacementReach, kPlacementReach};
  Vector3 onMesh;
  if (_impl->Nearest(position, reach, onMesh) == 0) {
    agent.WarnOffMesh("no mesh within 2 m of where it stands");
    return false;
  }
  dtCrowdAgentParams params = ParamsOf(agent);
  float p[3];
  Set(p, onMesh);
  int index = _impl->crowd->addAgent(p, &params);
  if (index < 0) {
    // Full: a crowd twice the size, with everyone put back where they stand.
    ResetCrowd(std::max(kInitialCapacity, 2 * _impl->capacity));
    PlaceAll();
    return agent._crowdIndex >= 0;
  }
  agent._crowdIndex = index;
  agent.transform()->SetPosition(onMesh);
  // Read back from the transform, so that rounding there does not look like a teleport to Step.
  agent._written = agent.transform()->position();
  return true;
}

void NavigationWorld::Remove(NavAgent& agent) {
  if (agent._crowdIndex >= 0 && _impl->crowd) _impl->crowd->removeAgent(agent._crowdIndex);
  agent._crowdIndex = -1;
}

bool NavigationWorld::RequestMove(NavAgent& agent) {
  if (agent._crowdIndex < 0) return false;
  // A small box first; the search over the whole mesh runs only when the destination is farther
  // off than this.
  const float near[3] = {0.5f, 1.0f, 0.5f};
  Vector3 onMesh;
  dtPolyRef ref = _impl->Nearest(agent._destination, near, onMesh);
  if (ref == 0) ref = _impl->NearestAnywhere(agent._destination, onMesh);
  float target[3];
  Set(target, agent._destination);
  if (ref == 0 || !_impl->crowd->requestMoveTarget(agent._crowdIndex, ref, target)) {
    agent._hasPath = false;
    agent._pathStatus = NavMeshPathStatus::PathInvalid;
    return false;
  }
  agent._hasPath = true;
  // Provisional, as the crowd searches the path in later updates. Step changes the status if the
  // path ends short or fails.
  agent._pathStatus = NavMeshPathStatus::PathComplete;
  return true;
}

// Leaves _hasPath to the caller, so a stopped agent can keep its path and be sent on with
// RequestMove.
void NavigationWorld::Halt(NavAgent& agent) {
  if (agent._crowdIndex < 0) return;
  _impl->crowd->resetMoveTarget(agent._crowdIndex);
  // At once, not by braking: a halted agent stands where it is.
  dtCrowdAgent* a = _impl->crowd->getEditableAgent(agent._crowdIndex);
  for (int i = 0; i < 3; ++i) a->vel[i] = a->dvel[i] = a->nvel[i] = 0.0f;
  a->desiredSpeed = 0.0f;
}

void NavigationWorld::PushParameters(NavAgent& agent) {
  // Nothing is lost for an agent outside the crowd: Place reads the current settings when it
  // enters.
  if (agent._crowdIndex < 0) return;
  dtCrowdAgentParams params = ParamsOf(agent);
  _impl->crowd->updateAgentParameters(agent._crowdIndex, &params);
}

bool NavigationWorld::IsPending(const NavAgent& agent) const {
  if (agent._crowdIndex < 0) return false;
  unsigned char s = _impl->crowd->getAgent(agent._crowdIndex)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 NavigationWorld::Velocity(const NavAgent& agent) const {
  if (agent._crowdIndex < 0) return Vector3::zero();
  return V(_impl->crowd->getAgent(agent._crowdIndex)->vel);
}

// Inside the crowd its own position counts, which can differ from the transform until Step writes
// it back.
Vector3 NavigationWorld::Position(const NavAgent& agent) const {
  if (agent._crowdIndex < 0) return agent.transform()->position();
  return V(_impl->crowd->getAgent(agent._crowdIndex)->npos);
}

double NavigationWorld::meanNeighbours() const {
  if (!_impl->crowd) return 0.0;
  int agents = 0, neighbours = 0;
  for (const Ref<NavAgent>& a : _agents) {
    const NavAgent* agent = a.get();
    if (!agent || agent->_crowdIndex < 0) continue;
    ++agents;
    neighbours += _impl->crowd->getAgent(agent->_crowdIndex)->nneis;
  }
  return agents > 0 ? static_cast<double>(neighbours) / agents : 0.0;
}

// ---- queries --------------------------------------------------------------------------------

bool NavigationWorld::SamplePosition(Vector3 position, Vector3& onMesh, float maxDistance) const {
  EnsureBaked();
  if (!_impl->query || !(maxDistance >= 0.0f)) return false;
  float half[3];
  _impl->Reaching(position, maxDistance, half);
  Vector3 found;
  if (_impl->NearestWithin(position, half, found) == 0) return false;
  if (Vector3::Distance(found, position) > maxDistance) return false;
  onMesh = found;
  return true;
}

// Both ends are first moved to the nearest point of the mesh. An empty result means there is no
// mesh or no path; `partial` is set only for a path that stops short of the goal.
std::vector<Vector3> NavigationWorld::FindPath(Vector3 from, Vector3 to, bool* partial) const {
  EnsureBaked();
  std::vector<Vector3> corners;
  if (partial) *partial = false;
  if (!_impl->query) return corners;
  Vector3 start, end;
  dtPolyRef startRef = _impl->NearestAnywhere(from, start);
  dtPolyRef endRef = _impl->NearestAnywhere(to, end);
  if (!startRef || !endRef) return corners;
  float s[3], e[3];
  Set(s, start);
  Set(e, end);
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  if (dtStatusFailed(_impl->query->findPath(startRef, endRef, s, e, &_impl->filter, path, &count, kMaxPathPolys)) ||
      count == 0)
    return corners;
  if (path[count - 1] != endRef) {
    if (partial) *partial = true;
    float closest[3];
    // The goal is not on the last polygon reached, so the path is drawn to the point of that
    // polygon closest to it.
    if (dtStatusSucceed(_impl->query->closestPointOnPoly(path[count - 1], e, closest, nullptr))) Set(e, V(closest));
  }
  float straight[kMaxCorners * 3];
  int n = 0;
  _impl->query->findStraightPath(s, e, path, count, straight, nullptr, nullptr, &n, kMaxCorners);
  for (int i = 0; i < n; ++i) corners.push_back(V(&straight[i * 3]));
  return corners;
}

// ---- the frame ------------------------------------------------------------------------------

void NavigationWorld::OnAnimate() {
  EnsureBaked();
  float dt = Time::deltaTime();
  // While time stands still nothing is stepped; a transform moved meanwhile is noticed at the next
  // step.
  if (_impl->crowd && dt > 0.0f && !_agents.empty()) Step(dt);
}

void NavigationWorld::Step(float dt) {
  dtCrowd& crowd = *_impl->crowd;
  // A transform moved by someone else since the last step is a teleport. Stopped agents are put
  // back where they stood after the crowd has pushed everyone about. One walk does both (an
  // agent's warp touches no other agent's slot), so each agent is read once before the step.
  std::vector<Impl::Pin>& pins = _impl->pins;
  pins.clear();
  for (size_t i = 0; i < _agents.size(); ++i) {
    NavAgent* agent = _agents[i].get();
    if (!agent || agent->_crowdIndex < 0) continue;
    const Vector3 at = agent->_transform->position();
    if ((at - agent->_written).sqrMagnitude() > 1e-8f) {
      agent->Warp(at);
      if (agent->_crowdIndex < 0) continue;
    }
    if (!agent->_isStopped) continue;
    const dtCrowdAgent* ca = crowd.getAgent(agent->_crowdIndex);
    Impl::Pin pin{agent->_crowdIndex, ca->corridor.getFirstPoly(), {}};
    dtVcopy(pin.pos, ca->npos);
    pins.push_back(pin);
  }

  crowd.update(dt, nullptr);

  for (const Impl::Pin& pin : pins) {
    dtCrowdAgent* ca = crowd.getEditableAgent(pin.index);
    ca->corridor.reset(pin.ref, pin.pos);
    dtVcopy(ca->npos, pin.pos);
    dtVset(ca->vel, 0, 0, 0);
  }

  for (const Ref<NavAgent>& a : _agents) {
    NavAgent* agent = a.get();
    if (!agent || agent->_crowdIndex < 0) continue;
    dtCrowdAgent* ca = crowd.getEditableAgent(agent->_crowdIndex);
    Vector3 pos = V(ca->npos);

    if (agent->_hasPath && !agent->_isStopped) {
      float reach = std::max(agent->_stoppingDistance, kArrivalSnap);
      float toGoal = Vector3::Distance(pos, agent->_destination);
      // The distance first: the corridor's last polygon lies in its path array, a memory line
      // of its own that most agents (far from their corridor's end) need not touch.
      bool partialEnd = ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
                        Vector3::Distance(pos, V(ca->corridor.getTarget())) <= reach &&
                        ca->corridor.getLastPoly() != ca->targetRef;
      if (toGoal <= reach) {
        if (toGoal > agent->_stoppingDistance) {
          // Set down on the goal itself, so remainingDistance is within the stopping distance.
          const float near[3] = {0.5f, 1.0f, 0.5f};
          Vector3 onMesh;
          if (dtPolyRef ref = _impl->Nearest(agent->_destination, near, onMesh)) {
            float goal[3];
            Set(goal, agent->_destination);
            ca->corridor.reset(ref, goal);
            dtVcopy(ca->npos, goal);
            pos = agent->_destination;
          }
        }
        Halt(*agent);
        agent->_hasPath = false;
        agent->_pathStatus = NavMeshPathStatus::PathComplete;
      } else if (partialEnd) {
        Halt(*agent);
        agent->_hasPath = false;
        agent->_pathStatus = NavMeshPathStatus::PathPartial;
      } else if (ca->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        Halt(*agent);
        agent->_hasPath = false;
        agent->_pathStatus = NavMeshPathStatus::PathInvalid;
      }
    }

    Transform* t = agent->_transform;
    // The turn is worked out before the move, which leaves the rotation as it is: read then, the
    // rotation is still current (the walk before the step read the pose) and costs no new matrix.
    bool turn = false;
    Quaternion turned;
    if (agent->_updateRotation && !agent->_isStopped) {
      Vector3 flat{ca->vel[0], 0.0f, ca->vel[2]};
      // Below a slow shuffle the heading is noise.
      if (flat.sqrMagnitude() > 0.01f) {
        Quaternion facing = Quaternion::LookRotation(flat);
        turned = Quaternion::RotateTowards(t->rotation(), facing, agent->_angularSpeed * dt);
        turn = true;
      }
    }
    t->SetPosition(pos);
    if (turn) t->SetRotation(turned);
    agent->_written = t->position();
  }
}

}  // namespace engine
