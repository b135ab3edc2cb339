#pragma once
// One frame as the backends draw it: what each camera sees, culled and sorted on the CPU, plus
// the lighting, the debug lines and the screen's 2D lists. Built by RenderSystem::BuildFrame;
// everything it points at lives until the end of the frame's render step.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"

namespace engine {

class Mesh;
struct MaterialState;

struct RenderItem {
  enum class Kind { Mesh, Dynamic, World2D };
  Kind kind = Kind::Mesh;
  const Mesh* mesh = nullptr;               // Kind::Mesh
  uint32_t index = 0;                       // Kind::Dynamic: into RenderFrame::dynamic; World2D: into the 2D lists
  const MaterialState* material = nullptr;  // null for World2D
  Matrix4x4 model = Matrix4x4::Identity();
  Color tint = Color::white();
  // Sprites draw the shared quad with their own texture and uv rectangle.
  bool overrideTexture = false;
  TextureId texture = 0;
  Vector4 uvST{1, 1, 0, 0};
  int queue = 2000;
  float depth = 0.0f;  // along the camera's forward, for sorting
  int sortingOrder = 0;
  int64_t order = 0;   // last tie-breaker: keeps the sort stable frame to frame
  bool receiveShadows = true;
  // Shadow casters: both faces cast (ShadowCastingMode::TwoSided), not only those the
  // material draws.
  bool twoSidedShadow = false;
};

// Camera-facing quads and other geometry made this frame (particles), in world units.
struct DynamicGeometry {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  TextureId texture = 0;
};

struct LineVertex {
  Vector3 position;
  Color color;
};

struct CameraPass {
  Rect viewport;  // pixels, bottom-left origin
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background;
  Matrix4x4 view, projection, viewProjection;
  Vector3 position, forward, right, up;
  std::vector<RenderItem> opaque;       // queue < 2500, near to far
  std::vector<RenderItem> transparent;  // queue >= 2500, far to near
};

struct FrameLighting {
  bool hasLight = false;
  Vector3 direction{0, -1, 0};  // the way the light travels, unit length
  Color color = Color::black();  // colour times intensity
  Color ambientSky, ambientGround;
  // Shadows from the light over the shadow casters' box.
  bool shadows = false;
  bool softShadows = false;
  float shadowStrength = 1.0f;
  Matrix4x4 shadowViewProjection = Matrix4x4::Identity();
  std::vector<RenderItem> shadowCasters;
};

struct RenderFrame {
  int width = 0, height = 0;
  int64_t frameCount = 0;
  FrameLighting lighting;
  std::vector<CameraPass> passes;
  std::vector<DynamicGeometry> dynamic;
  std::vector<LineVertex> lines;         // pairs; depth tested
  std::vector<LineVertex> overlayLines;  // pairs; drawn over everything of the scene
  const std::vector<DrawList2D>* lists2D = nullptr;
  std::vector<uint32_t> screenLists;  // indices into lists2D, in drawing order

  void Clear();
};

}  // namespace engine
