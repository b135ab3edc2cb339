#pragma once
// Draws RenderFrames with OpenGL ES 3. Shared by the window and the offscreen backends, which
// own the context; every call needs that context current.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {

struct RenderFrame;
struct RenderItem;
struct CameraPass;
struct MaterialState;
struct LineVertex;
class Mesh;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the programs and makes the shared buffers; false (with the reason) on failure.
  // Without `softShadows` a soft light's shadows take one linearly compared tap, not 3x3.
  bool Init(bool softShadows, std::string* error);
  // Draws the frame into `framebuffer` (0: the window's), `width` x `height` pixels.
  void Draw(const RenderFrame& frame, uint32_t framebuffer, int width, int height);
  // Reads the bound framebuffer's pixels, rows bottom-up.
  bool ReadPixels(uint32_t framebuffer, int width, int height, Bitmap& out);
  void ReleaseMeshes(const std::vector<uint64_t>& ids);
  // Frees every GL object; called while the context is still current.
  void Shutdown();

  static constexpr int kShadowMapSize = 1024;

 private:
  struct Program;
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int32_t indexCount = 0;
    uint64_t version = 0;
  };
  struct GpuTexture {
    uint32_t id = 0;
    uint64_t version = 0;
  };

  const GpuMesh* Upload(const Mesh& mesh);
  uint32_t Texture(TextureId id);
  void DrawShadowMap(const RenderFrame& frame);
  void DrawPass(const RenderFrame& frame, const CameraPass& pass);
  void DrawMesh(const RenderFrame& frame, const CameraPass& pass, const RenderItem& item);
  void DrawDynamic(const RenderFrame& frame, const CameraPass& pass, const RenderItem& item);
  void DrawList(const DrawList2D& list, const Matrix4x4& mvp, const Matrix4x4* toScreen, Rect bounds);
  void DrawSky(const CameraPass& pass, const RenderFrame& frame);
  void DrawLines(const std::vector<LineVertex>& lines, const Matrix4x4& viewProjection, bool depthTest);
  void ApplyState(const MaterialState& m, bool mirrored);

  std::array<Program*, 5> Programs() const {
    return {_mesh.get(), _meshCutout.get(), _colored.get(), _line.get(), _depth.get()};
  }

  // The mesh program without and with the alpha test (the one that can discard).
  std::unique_ptr<Program> _mesh, _meshCutout, _colored, _line, _depth;
  std::unordered_map<uint64_t, GpuMesh> _meshes;
  std::vector<GpuTexture> _textures;
  uint32_t _dynamicVao = 0, _dynamicVbo = 0, _dynamicIbo = 0;
  uint32_t _lineVao = 0, _lineVbo = 0;
  uint32_t _shadowFbo = 0, _shadowTex = 0;
  bool _shadowsReady = false;
  bool _softShadows = true;
  bool _ready = false;
};

}  // namespace engine
