/*
 * Draws frames into an offscreen framebuffer through an OpenGL ES 3 context that needs no window,
 * and reads them back as bitmaps. Create makes the object and Init brings up display, context,
 * target and GlRenderer in that order; a failed step yields null, and the destructor undoes what
 * was reached. Drawing and reading first make the context current, because GL calls act on
 * whichever context the thread has bound.
 */
#include "engine/render/backends/EglOffscreenBackend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/platform/Screen.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/backends/GlRenderer.h"
#include "engine/render/backends/GlTarget.h"

namespace engine {
namespace {

// Accepts whole names only: a hit must be bounded by a space or an end of the list. Looking for
// EGL_a in "EGL_a_b EGL_a" passes over the first hit and takes the second. A null list holds
// nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Reading the EGL error also resets it, so this has to run straight after the failed call, before
// another EGL call replaces the code.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<EglOffscreenBackend> EglOffscreenBackend::Create(int width, int height, int samples,
                                                                 std::string* error, RenderQualityLevel quality) {
  // The constructor is private, so make_unique cannot reach it. When Init fails, b goes out of
  // scope and the destructor frees what Init had stored.
  std::unique_ptr<EglOffscreenBackend> b(new EglOffscreenBackend());
  std::string why;
  if (!b->Init(width, height, samples, quality, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  return b;
}

bool EglOffscreenBackend::Init(int width, int height, int samples, RenderQualityLevel quality, std::string* error) {
  if (width <= 0 || height <= 0) {
    *error = "the size must be positive";
    return false;
  }
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return false;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    *error = "eglGetPlatformDisplayEXT is missing";
    return false;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    *error = EglError("eglGetPlatformDisplayEXT");
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    *error = EglError("eglInitialize");
    return false;
  }
  // Stored as soon as it is initialised: the destructor releases the context and surface only when
  // _display is set.
  _display = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    *error = EglError("eglBindAPI");
    return false;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    *error = EglError("eglChooseConfig (OpenGL ES 3)");
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    *error = EglError("eglCreateContext (OpenGL ES 3.0)");
    return false;
  }
  _context = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // Drivers without surfaceless contexts still take a tiny pbuffer.
    const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, pbuffer);
    if (surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
      *error = EglError("eglMakeCurrent");
      return false;
    }
    _surface = surface;
  }
  if (const GLubyte* r = glGetString(GL_RENDERER)) _device = reinterpret_cast<const char*>(r);

  // The renderer's name is an input here, so this has to wait until a context is current.
  _quality = ResolveRenderQuality(quality, _device, samples);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // One sample means no multisampling and becomes 0; more are capped by the driver, so 8 with a
  // limit of 4 gives 4. The result goes back into _quality, so quality() reports the count in use.
  _samples = _quality.samples > 1 ? std::min(_quality.samples, static_cast<int>(maxSamples)) : 0;
  _quality.samples = _samples;
  _width = width;
  _height = height;
  std::string why;
  if (!_target.Create(width, height, _samples, &why)) {
    *error = "offscreen: " + why;
    return false;
  }

  _gl = std::make_unique<GlRenderer>();
  if (!_gl->Init(_quality.softShadows, error)) return false;
  Screen::SetSize(width, height);
  return true;
}

EglOffscreenBackend::~EglOffscreenBackend() {
  // GL objects can be deleted only while their context is current, so they go before the context
  // does.
  if (_context && MakeCurrent()) {
    if (_gl) _gl->Shutdown();
    _target.Free();
  }
  _gl.reset();
  if (_display) {
    // A context that is still current would merely be marked for deletion, so it is unbound first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(_display, _surface);
    if (_context) eglDestroyContext(_display, _context);
    // The display stays initialised: EGL hands every caller the same one, and terminating it
    // unloads the driver, which the next backend of the process would only load again.
  }
}

bool EglOffscreenBackend::MakeCurrent() {
  auto surface = static_cast<EGLSurface>(_surface ? _surface : EGL_NO_SURFACE);
  return eglMakeCurrent(_display, surface, surface, _context) == EGL_TRUE;
}

void EglOffscreenBackend::Draw(const RenderFrame& frame) {
  if (!MakeCurrent()) return;
  _gl->Draw(frame, _target.fbo, _width, _height);
  // glReadPixels cannot read a multisampled framebuffer, so the samples are averaged into
  // resolveFbo. Source and destination rectangles must match for such a blit.
  if (_samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target.resolveFbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
}

void EglOffscreenBackend::Present() {
  // Nothing is shown; waiting here makes a frame's cost its whole cost.
  if (MakeCurrent()) glFinish();
}

bool EglOffscreenBackend::ReadPixels(Bitmap& out) {
  if (!MakeCurrent()) return false;
  glFinish();
  return _gl->ReadPixels(_target.picture(), _width, _height, out);
}

void EglOffscreenBackend::ReleaseMeshes(const std::vector<uint64_t>& ids) {
  // An empty list returns before the cost of switching contexts.
  if (!ids.empty() && MakeCurrent()) _gl->ReleaseMeshes(ids);
}

}  // namespace engine
