// The bake follows Recast's pipeline for a single-tile mesh: rasterise the walkable faces into
// a voxel heightfield, filter what an agent cannot stand on, cut out the obstacles, shrink the
// walkable area by the agent radius, split it into regions, trace their outlines into convex
// polygons, add height detail, and hand the result to Detour.

#include "engine/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Walkable polygons carry this flag; Detour's default filter visits any polygon with a flag set.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxVertsPerPoly = 6;

// Recast reports its faults through the context; they go to our log.
class BakeContext final : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<size_t>(length));
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Fail(std::string& error, const BakeContext& ctx, const char* step) {
  error = std::string(step) + " failed" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
  return false;
}

// Two triangles per face, wound so that Recast sees the face from above.
void AddFace(const std::array<Vector3, 4>& q, std::vector<float>& verts, std::vector<int>& tris) {
  int base = static_cast<int>(verts.size() / 3);
  for (const Vector3& v : q) {
    verts.push_back(v.x);
    verts.push_back(v.y);
    verts.push_back(v.z);
  }
  Vector3 n = Vector3::Cross(q[1] - q[0], q[2] - q[0]);
  bool up = n.y >= 0.0f;
  int order[6] = {0, 1, 2, 0, 2, 3};
  if (!up) {
    std::swap(order[1], order[2]);
    std::swap(order[4], order[5]);
  }
  for (int i : order) tris.push_back(base + i);
}

}  // namespace

BakedNavMesh NavMeshBuilder::Build(const NavMeshInput& input, const NavMeshBuildSettings& s, std::string& error) {
  BakedNavMesh result;
  if (input.ground.empty()) {
    error = "there is no walkable ground";
    return result;
  }
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f) {
    error = "the build settings need a positive cell size, cell height and agent height";
    return result;
  }

  std::vector<float> verts;
  std::vector<int> tris;
  for (const auto& face : input.ground) AddFace(face, verts, tris);
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Room above the ground for the agents, and below for faces that dip. Recast rounds a surface
  // up to the next whole cell above the grid's base; a base just under a whole number of cells
  // below the lowest ground keeps flat ground at its own height instead of a cell above it.
  cfg.bmin[1] -= 10.0f * cfg.ch - 0.01f * cfg.ch;
  cfg.bmax[1] += s.agentHeight + 1.0f;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast's heightfield is one allocation of width x height columns.
  if (static_cast<long long>(cfg.width) * cfg.height > 16LL * 1024 * 1024) {
    error = "the ground is too large for the cell size (" + std::to_string(cfg.width) + " x " +
            std::to_string(cfg.height) + " cells)";
    return result;
  }

  BakeContext ctx;
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Fail(error, ctx, "creating the heightfield");
    return result;
  }
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
    Fail(error, ctx, "rasterising the ground");
    return result;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    Fail(error, ctx, "compacting the heightfield");
    return result;
  }
  solid.reset();

  // Obstacles are cut out before the erosion, so the agent radius keeps agents off them too.
  for (const NavMeshInput::Obstacle& o : input.obstacles) {
    if (o.footprint.size() < 3) continue;
    std::vector<float> poly;
    for (Vector2 p : o.footprint) {
      poly.push_back(p.x);
      poly.push_back(o.bottom);
      poly.push_back(p.y);
    }
    // Ground a little below the obstacle's base still counts as under it.
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.footprint.size()), o.bottom - s.agentClimb, o.top,
                         RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    Fail(error, ctx, "eroding the walkable area");
    return result;
  }
  if (!rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Fail(error, ctx, "building regions");
    return result;
  }

  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    Fail(error, ctx, "tracing contours");
    return result;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
    Fail(error, ctx, "building polygons");
    return result;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    Fail(error, ctx, "adding height detail");
    return result;
  }
  if (pmesh->npolys == 0) {
    error = "nothing is walkable after the obstacles and the agent radius";
    return result;
  }
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour could not take the polygons (too many vertices for 16-bit indices?)";
    return result;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    error = "out of memory";
    return result;
  }
  // The mesh owns the data once it has taken the tile; until then it is ours to free.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "Detour could not load the baked data";
    return result;
  }
  result.mesh = std::move(mesh);
  result.polygons = pmesh->npolys;
  result.boundsMin = {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
  result.boundsMax = {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]};
  return result;
}

}  // namespace engine
