#pragma once
// Internal to engine/navigation: the nearest polygon of a Detour mesh within a large box, found
// without testing every polygon in that box.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace engine::nav_detail {

// The largest walkable climb of the mesh's tiles (Detour's nearest-polygon rule allows for it).
float WalkableClimb(const dtNavMesh& mesh);

// What dtNavMeshQuery::findNearestPoly gives for the box of half extents `full` around `center`,
// the same polygon and the same point (0 when there is none), from a search in boxes that start
// small and double until one holds an answer no polygon outside it could beat. A query costs a
// test for every polygon its box touches: over a whole level, that is every polygon.
dtPolyRef FindNearestPoly(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* center,
                          const float* full, float climb, float* nearest);

}  // namespace engine::nav_detail
