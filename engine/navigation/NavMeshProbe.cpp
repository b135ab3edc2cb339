/*
 * Answers whether one point can be walked to from another, on a mesh baked once in the constructor
 * from plain boxes. Ground boxes give their top faces and obstacle boxes a footprint with a height
 * range; NavMeshBuilder makes the mesh from these, and a Detour query is set up on it. Reachable
 * then searches that mesh, and answers false if the bake or the query setup failed.
 */
#include "engine/navigation/NavMeshProbe.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

struct NavMeshProbe::Impl {
  BakedNavMesh baked;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // This body runs before the members are destroyed, so the query goes before the mesh it points
  // into.
  ~Impl() {
    if (query) dtFreeNavMeshQuery(query);
  }
};

namespace {

// The yaw turns the box about its own centre. A size of 4 x 2 on x and z, centred at x 10, z 5
// without yaw, gives (8, 4), (12, 4), (12, 6), (8, 6).
std::array<Vector3, 4> Corners(const NavBox& b, float y) {
  const Quaternion turn = Quaternion::Euler(0.0f, b.yaw, 0.0f);
  const float hx = std::fabs(b.size.x) * 0.5f, hz = std::fabs(b.size.z) * 0.5f;
  const float c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::array<Vector3, 4> out;
  for (int i = 0; i < 4; ++i) {
    Vector3 p = turn * Vector3{c[i][0] * hx, 0.0f, c[i][1] * hz};
    out[static_cast<size_t>(i)] = {b.center.x + p.x, y, b.center.z + p.z};
  }
  return out;
}

}  // namespace

NavMeshProbe::NavMeshProbe(const std::vector<NavBox>& ground, const std::vector<NavBox>& obstacles,
                           const NavMeshBuildSettings& settings)
    : _impl(std::make_unique<Impl>()) {
  NavMeshInput input;
  for (const NavBox& g : ground) input.ground.push_back(Corners(g, g.center.y + std::fabs(g.size.y) * 0.5f));
  for (const NavBox& o : obstacles) {
    NavMeshInput::Obstacle ob;
    for (const Vector3& p : Corners(o, 0.0f)) ob.footprint.push_back({p.x, p.z});
    // Counter-clockwise, as the scene's convex hulls are.
    if ((ob.footprint[1].x - ob.footprint[0].x) * (ob.footprint[2].y - ob.footprint[0].y) -
            (ob.footprint[1].y - ob.footprint[0].y) * (ob.footprint[2].x - ob.footprint[0].x) <
        0.0f)
      std::reverse(ob.footprint.begin(), ob.footprint.end());
    ob.bottom = o.center.y - std::fabs(o.size.y) * 0.5f;
    ob.top = o.center.y + std::fabs(o.size.y) * 0.5f;
    input.obstacles.push_back(std::move(ob));
  }
  _impl->baked = NavMeshBuilder::Build(input, settings, _error);
  if (!_impl->baked.mesh) return;
  _impl->query = dtAllocNavMeshQuery();
  if (!_impl->query || dtStatusFailed(_impl->query->init(_impl->baked.mesh.get(), 2048))) {
    _error = "the path search could not be set up";
    // ok() looks at the mesh alone, so dropping it marks the whole probe as failed.
    _impl->baked.mesh.reset();
  }
}

NavMeshProbe::~NavMeshProbe() = default;

bool NavMeshProbe::ok() const { return _impl->baked.mesh != nullptr; }

bool NavMeshProbe::Reachable(Vector3 from, Vector3 to, float reach) const {
  if (!ok()) return false;
  const float half[3] = {reach, reach, reach};
  const float s[3] = {from.x, from.y, from.z};
  const float e[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  _impl->query->findNearestPoly(s, half, &_impl->filter, &startRef, start);
  _impl->query->findNearestPoly(e, half, &_impl->filter, &endRef, end);
  if (!startRef || !endRef) return false;
  dtPolyRef path[256];
  int count = 0;
  if (dtStatusFailed(_impl->query->findPath(startRef, endRef, start, end, &_impl->filter, path, &count, 256)) ||
      count == 0)
    return false;
  // findPath also succeeds with a partial path that ends near the goal, so the last polygon has to
  // be compared.
  return path[count - 1] == endRef;
}

}  // namespace engine
