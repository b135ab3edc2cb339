#pragma once
// OpenGL ES 3 with no display at all: EGL's surfaceless platform (Mesa) and a framebuffer
// object of a fixed size. For screenshots of headless runs, tests and benchmarks. Never
// touches a windowing system, so it works without an X server.

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/backends/GlTarget.h"

namespace engine {

class GlRenderer;

class EglOffscreenBackend final : public RenderBackend {
 public:
  // Null, with the reason in `error`, where no context can be made. Sets the Screen size.
  // With samples > 1 the frame is drawn multisampled and resolved before it is read. The
  // quality decides from the renderer whether those samples and soft shadows are spent (High:
  // always, as asked; Auto: not on a CPU renderer).
  static std::unique_ptr<EglOffscreenBackend> Create(int width, int height, int samples = 0,
                                                     std::string* error = nullptr,
                                                     RenderQualityLevel quality = RenderQualityLevel::High);
  ~EglOffscreenBackend() override;

  const char* name() const override { return "offscreen"; }
  bool pixelSize(int& width, int& height) const override {
    width = _width;
    height = _height;
    return true;
  }
  void Draw(const RenderFrame& frame) override;
  bool ReadPixels(Bitmap& out) override;
  void Present() override;
  void ReleaseMeshes(const std::vector<uint64_t>& ids) override;

  int width() const { return _width; }
  int height() const { return _height; }
  // The GL renderer string ("llvmpipe ...").
  const std::string& device() const { return _device; }
  const RenderQuality& quality() const { return _quality; }

 private:
  EglOffscreenBackend() = default;
  bool Init(int width, int height, int samples, RenderQualityLevel quality, std::string* error);
  bool MakeCurrent();

  void* _display = nullptr;
  void* _context = nullptr;
  void* _surface = nullptr;  // a 1x1 pbuffer, only where surfaceless contexts are refused
  GlTarget _target;
  int _width = 0, _height = 0, _samples = 0;
  std::string _device;
  RenderQuality _quality;
  std::unique_ptr<GlRenderer> _gl;
};

}  // namespace engine
