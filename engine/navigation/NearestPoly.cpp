#include "engine/navigation/NearestPoly.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourCommon.h>

namespace engine::nav_detail {

float WalkableClimb(const dtNavMesh& mesh) {
  float climb = 0.0f;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) climb = std::max(climb, tile->header->walkableClimb);
  }
  return climb;
}

// Why a smaller box gives the whole box's answer: Detour ranks a polygon by the distance to its
// nearest point or, when the centre stands over the polygon, by its height above it less the
// climb. Every polygon outside a box of half size h is more than h away across (so it is not
// stood over, and ranks above h), or more than h away up or down (ranking above h - climb). An
// answer's rank is at most its distance, so an answer within h - climb beats them all. The box's
// polygons are tried in the whole box's order (the same walk of the same tree), so ties go the
// same way too. The slack keeps float rounding on the safe side.
dtPolyRef FindNearestPoly(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* center,
                          const float* full, float climb, float* nearest) {
  constexpr float kSlack = 1e-3f;
  for (float h = climb + 1.0f;; h *= 2.0f) {
    float half[3];
    bool whole = true;
    for (int i = 0; i < 3; ++i) {
      half[i] = std::min(h, full[i]);
      whole = whole && !(half[i] < full[i]);
    }
    dtPolyRef ref = 0;
    if (whole || !std::isfinite(h)) {
      if (dtStatusFailed(query.findNearestPoly(center, full, &filter, &ref, nearest))) return 0;
      return ref;
    }
    float found[3];
    if (dtStatusSucceed(query.findNearestPoly(center, half, &filter, &ref, found)) && ref != 0 &&
        std::sqrt(dtVdistSqr(found, center)) + kSlack <= h - climb) {
      dtVcopy(nearest, found);
      return ref;
    }
  }
}

}  // namespace engine::nav_detail
