#pragma once
// GLSL ES 3.00 sources of the backends' programs.

namespace engine::gl {

// Meshes: the standard lit shader, unlit, and the vertex bends of the shader drivers.
extern const char* const kMeshVertex;
// The fragment body follows "#version 300 es" and "#define SOFT_SHADOWS 0|1".
extern const char* const kMeshFragmentBody;
// Coloured, textured vertices: 2D lists, world canvases, particles, the sky.
extern const char* const kColoredVertex;
extern const char* const kColoredFragment;
// Debug lines.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// Shadow-map depth.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

}  // namespace engine::gl
