// The page has no offscreen EGL: its one surface is the canvas (cmake/Web.cmake leaves
// EglOffscreenBackend.cpp out there). Desktop builds compile nothing here.
#ifdef __EMSCRIPTEN__
#include "engine/render/backends/EglOffscreenBackend.h"

#include "engine/render/backends/GlRenderer.h"

namespace engine {

std::unique_ptr<EglOffscreenBackend> EglOffscreenBackend::Create(int, int, int, std::string* error, RenderQualityLevel) {
  if (error) *error = "a browser page draws only into its canvas";
  return nullptr;
}

// Never made (Create refuses); defined for the class's table of virtual functions.
EglOffscreenBackend::~EglOffscreenBackend() = default;
void EglOffscreenBackend::Draw(const RenderFrame&) {}
bool EglOffscreenBackend::ReadPixels(Bitmap&) { return false; }
void EglOffscreenBackend::Present() {}
void EglOffscreenBackend::ReleaseMeshes(const std::vector<uint64_t>&) {}

}  // namespace engine
#endif
