/*
 * Builds and frees the renderbuffers and framebuffers of one render target. The sample count
 * decides whether a second, single-sampled colour framebuffer is made, and every failure passes
 * through the same cleanup as a normal release.
 */
#include "engine/render/backends/GlTarget.h"

#include <GLES3/gl3.h>

namespace engine {

bool GlTarget::Create(int w, int h, int s, std::string* why) {
  Free();
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  // Zero samples gives ordinary single-sampled storage, so one call serves both cases.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  const char* incomplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? nullptr : "framebuffer";
  // The resolve side has no depth, because only colour is copied into it.
  if (!incomplete && s > 0) {
    glGenFramebuffers(1, &resolveFbo);
    glGenRenderbuffers(1, &resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) incomplete = "resolve framebuffer";
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (incomplete) {
    if (why) *why = std::string("the ") + incomplete + " (" + std::to_string(w) + "x" + std::to_string(h) + ") is incomplete";
    Free();
    return false;
  }
  // Recorded only on success, so the stored size always describes a complete framebuffer.
  width = w;
  height = h;
  samples = s;
  return true;
}

// Works on a partly built or empty target, since zero names are skipped; resetting the fields
// makes a second call harmless.
void GlTarget::Free() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
  for (uint32_t* rb : {&color, &depth, &resolveColor})
    if (*rb) glDeleteRenderbuffers(1, rb);
  *this = GlTarget{};
}

}  // namespace engine
