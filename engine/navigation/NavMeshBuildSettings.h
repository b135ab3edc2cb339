#pragma once
// How a navigation mesh is baked: the size of the agents it is made for and the resolution of
// the voxel grid it is made from. Distances in metres, angles in degrees.

namespace engine {

struct NavMeshBuildSettings {
  // Walkable space keeps this far from walls and obstacles.
  float agentRadius = 0.4f;
  // Space under an overhang lower than this is not walkable.
  float agentHeight = 1.8f;
  // Steps up to this height are walked over.
  float agentClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  // Voxel size across and up. Half the radius keeps narrow gaps; the bake's cost grows with
  // the square of 1 / cellSize (a 30 x 40 m level at 0.2 m is 30 000 columns).
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
};

}  // namespace engine
