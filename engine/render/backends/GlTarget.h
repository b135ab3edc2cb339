#pragma once
// The framebuffer a backend draws the frame into: colour and depth, multisampled when asked,
// with a plain colour framebuffer beside it that a multisampled picture is resolved into (a
// multisample resolve cannot move, scale or be read back). Needs a current context.

#include <cstdint>
#include <string>

namespace engine {

struct GlTarget {
  uint32_t fbo = 0, color = 0, depth = 0;  // where the frame is drawn
  uint32_t resolveFbo = 0, resolveColor = 0;  // the plain copy, with samples only
  int width = 0, height = 0, samples = 0;

  // Makes the framebuffers (freeing any before); false, with the reason, when one is incomplete,
  // and then nothing is kept. Leaves the default framebuffer bound.
  bool Create(int width, int height, int samples, std::string* why);
  void Free();

  bool exists() const { return fbo != 0; }
  // The plain picture: the resolved copy when multisampled, else the drawn one.
  uint32_t picture() const { return samples > 0 ? resolveFbo : fbo; }
};

}  // namespace engine
