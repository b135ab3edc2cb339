#pragma once
// The seam between the render step and what draws: a window, an offscreen target, or nothing.

#include <cstdint>
#include <vector>

#include "engine/render/Draw2D.h"

namespace engine {

struct RenderFrame;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // False for the null backend: the render step then builds no frames at all.
  virtual bool draws() const { return true; }
  // The size it draws at, in pixels; false when it has none of its own (the null backend).
  virtual bool pixelSize(int& width, int& height) const {
    (void)width;
    (void)height;
    return false;
  }

  // A window turns its events into Input events and the Screen size here; asking to close the
  // window shows in closeRequested().
  virtual void PollEvents() {}
  virtual bool closeRequested() const { return false; }

  virtual void Draw(const RenderFrame& frame) = 0;
  // What Draw just drew, RGBA with rows bottom-up; false when it cannot be read.
  virtual bool ReadPixels(Bitmap& out) {
    (void)out;
    return false;
  }
  // Puts the frame on screen and keeps to the frame rate (a window); nothing offscreen.
  virtual void Present() {}
  // Meshes that died: their buffers may go.
  virtual void ReleaseMeshes(const std::vector<uint64_t>& ids) { (void)ids; }
};

// Draws nothing: headless runs without screenshots, and tests of everything but pixels.
class NullRenderBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool draws() const override { return false; }
  void Draw(const RenderFrame&) override {}
};

}  // namespace engine
