#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NearestPoly.h"

using namespace engine;

namespace {

std::array<Vector3, 4> Face(float x0, float z0, float x1, float z1, float y) {
  return {Vector3{x0, y, z0}, Vector3{x1, y, z0}, Vector3{x1, y, z1}, Vector3{x0, y, z1}};
}

NavMeshInput::Obstacle Block(float x0, float z0, float x1, float z1) {
  return {{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, -1.0f, 2.0f};
}

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The grown search against one query over the whole box, for points all round and inside a mesh
// of several levels: a step within the climb, a deck far above the ground (points between them
// stand over both), a separate island, and holes cut by obstacles. Same polygon, same point.
// The sweep beside the deck's edge, at its height, finds the deck near across while the ground
// stood over far below ranks better by the climb: a search that took the first answer within
// its box would stop at the deck.
TEST(NearestPoly, GivesWhatOneSearchOfTheWholeBoxGives) {
  NavMeshInput input;
  input.ground.push_back(Face(-10, -10, 10, 10, 0.0f));
  input.ground.push_back(Face(-4, -4, 2, 2, 0.3f));    // a step up, walked over
  input.ground.push_back(Face(3, -8, 7, -2, 2.6f));     // a deck over the ground
  input.ground.push_back(Face(16, 12, 22, 18, 0.5f));   // an island apart
  input.obstacles.push_back(Block(-8, 4, -5, 7));
  input.obstacles.push_back(Block(4, 4, 5, 9));
  std::string error;
  NavMeshBuildSettings settings;
  settings.agentClimb = 0.9f;
  BakedNavMesh baked = NavMeshBuilder::Build(input, settings, error);
  ASSERT_TRUE(baked.mesh) << error;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  ASSERT_TRUE(dtStatusSucceed(query->init(baked.mesh.get(), 2048)));
  dtQueryFilter filter;
  const float climb = nav_detail::WalkableClimb(*baked.mesh);
  EXPECT_FLOAT_EQ(climb, settings.agentClimb);

  int compared = 0, found = 0;
  auto check = [&](float x, float y, float z) {
        const float c[3] = {x, y, z};
        // The whole mesh, as SamplePosition and FindPath ask; a cap on every axis; a flat box.
        float whole[3];
        for (int i = 0; i < 3; ++i)
          whole[i] = std::max(std::fabs(c[i] - baked.boundsMin[i]), std::fabs(c[i] - baked.boundsMax[i])) + 0.1f;
        const float capped[3] = {std::min(whole[0], 7.5f), std::min(whole[1], 7.5f), std::min(whole[2], 7.5f)};
        const float flat[3] = {whole[0], 0.5f, whole[2]};
        for (const float* box : {static_cast<const float*>(whole), capped, flat}) {
          dtPolyRef expected = 0;
          float at[3] = {0, 0, 0}, got[3] = {0, 0, 0};
          ASSERT_TRUE(dtStatusSucceed(query->findNearestPoly(c, box, &filter, &expected, at)));
          dtPolyRef ref = nav_detail::FindNearestPoly(*query, filter, c, box, climb, got);
          EXPECT_EQ(ref, expected) << "at " << x << ", " << y << ", " << z;
          if (expected != 0) {
            ++found;
            EXPECT_EQ(std::memcmp(at, got, sizeof at), 0) << "at " << x << ", " << y << ", " << z;
          }
          ++compared;
        }
  };
  for (float y : {-6.0f, 0.0f, 0.2f, 1.4f, 2.7f, 4.0f, 30.0f})
    for (float x = -40.0f; x <= 45.0f; x += 2.3f)
      for (float z = -35.0f; z <= 40.0f; z += 2.9f) check(x, y, z);
  for (float y : {2.4f, 2.6f, 2.8f})
    for (float x = 6.0f; x <= 9.6f; x += 0.05f) check(x, y, -5.0f);
  EXPECT_GT(found, compared / 2) << "most points find the mesh";
  EXPECT_LT(found, compared) << "and some boxes miss it";
}

}  // namespace
