#include "engine/render/backends/GlfwWindowBackend.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/backends/GlRenderer.h"
#include "engine/render/backends/GlTarget.h"
#include "engine/render/backends/GlfwInput.h"

namespace engine {
namespace {

// Valid only after Init has stored the pointer, which it does before registering any callback.
GlfwWindowBackend* Self(GLFWwindow* w) { return static_cast<GlfwWindowBackend*>(glfwGetWindowUserPointer(w)); }

std::string g_lastGlfwError;
void OnGlfwError(int code, const char* description) {
  g_lastGlfwError = std::string(description ? description : "unknown") + " (GLFW error " + std::to_string(code) + ")";
}

#ifdef __EMSCRIPTEN__
constexpr const char* kCanvas = "#canvas";

// The canvas's pixels for its size on the page: CSS pixels times the screen's density, at most
// two (a phone's 3x costs fill rate nobody sees in a moving game).
void PageCanvasSize(int& width, int& height) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 2.0);
  width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
}

// The first finger is the pointer; the others are ignored until it lifts.
struct TouchState {
  GlfwWindowBackend* window = nullptr;
  long finger = -1;
};
TouchState g_touch;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  GlfwWindowBackend* window = g_touch.window;
  if (!window) return EM_FALSE;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  int canvasWidth = 0, canvasHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
  const double sx = cssWidth > 0 ? canvasWidth / cssWidth : 1.0;
  const double sy = cssHeight > 0 ? canvasHeight / cssHeight : 1.0;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && g_touch.finger < 0) g_touch.finger = t.identifier;
    if (t.identifier != g_touch.finger) continue;
    window->PointerAt(static_cast<double>(t.targetX) * sx, static_cast<double>(t.targetY) * sy);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) window->PointerButton(0, true);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      window->PointerButton(0, false);
      g_touch.finger = -1;
    }
  }
  // Taken: no scrolling, no zoom, no mouse events made up from the touch.
  return EM_TRUE;
}

glfwinput::Letterbox OpeningSize(int, int) {
  glfwinput::Letterbox box;
  PageCanvasSize(box.width, box.height);
  return box;
}
#else
glfwinput::Letterbox OpeningSize(int width, int height) {
  int ax = 0, ay = 0, aw = 0, ah = 0;
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) glfwGetMonitorWorkarea(monitor, &ax, &ay, &aw, &ah);
  return glfwinput::FitWindow(width, height, aw, ah);
}
#endif

}  // namespace

std::unique_ptr<GlfwWindowBackend> GlfwWindowBackend::Create(int width, int height, const std::string& title,
                                                             std::string* error, RenderQualityLevel quality) {
  std::unique_ptr<GlfwWindowBackend> b(new GlfwWindowBackend());
  std::string why;
  // When Init fails partway, destroying b releases whatever had been made by then. The local
  // string lets Init write its reason even when the caller passed no error pointer.
  if (!b->Init(width, height, title, quality, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  return b;
}

bool GlfwWindowBackend::Init(int width, int height, const std::string& title, RenderQualityLevel quality,
                             std::string* error) {
  glfwSetErrorCallback(&OnGlfwError);
  if (!glfwInit()) {
    *error = "the window system could not be started: " + g_lastGlfwError;
    return false;
  }
  _glfwInitialised = true;
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  // Multisampling is the picture's own framebuffer's (`_target`); the window's is only copied to.
  glfwWindowHint(GLFW_SAMPLES, 0);
  // Without multisampling the picture is drawn straight into the window when it fills it.
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
  // EGL first, the same path as the offscreen renderer; the native API where EGL fails.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  // The picture keeps the asked shape; the window itself opens smaller where the screen is.
  _aspectWidth = width;
  _aspectHeight = height;
  glfwinput::Letterbox opening = OpeningSize(width, height);
  _window = glfwCreateWindow(opening.width, opening.height, title.c_str(), nullptr, nullptr);
  if (!_window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    _window = glfwCreateWindow(opening.width, opening.height, title.c_str(), nullptr, nullptr);
  }
  if (!_window) {
    *error = "no window with OpenGL ES 3 could be opened: " + g_lastGlfwError;
    return false;
  }
  glfwSetWindowUserPointer(_window, this);
  glfwMakeContextCurrent(_window);
  glfwSetCursorPosCallback(_window, &OnCursor);
  glfwSetMouseButtonCallback(_window, &OnButton);
  glfwSetKeyCallback(_window, &OnKey);
  glfwSetScrollCallback(_window, &OnScroll);
  glfwSetWindowFocusCallback(_window, &OnFocus);
#ifdef __EMSCRIPTEN__
  // The window library's own touch handling reads no position; ours takes the first finger.
  EM_ASM({
    var c = Module["canvas"];
    c.removeEventListener("touchmove", GLFW.onMousemove, true);
    c.removeEventListener("touchstart", GLFW.onMouseButtonDown, true);
    c.removeEventListener("touchcancel", GLFW.onMouseButtonUp, true);
    c.removeEventListener("touchend", GLFW.onMouseButtonUp, true);
  });
  g_touch.window = this;
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, &OnTouch);
  // The page has no quit key: Escape would end the game for good.
  _quitKey = KeyCode::None;
#endif

  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
    int mmWide = 0, mmHigh = 0;
    glfwGetMonitorPhysicalSize(monitor, &mmWide, &mmHigh);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode && mmWide > 0) Screen::SetDpi(static_cast<float>(mode->width) / (static_cast<float>(mmWide) / 25.4f));
  }

  // The quality follows the renderer, known now that the context is.
  const GLubyte* renderer = glGetString(GL_RENDERER);
  _device = renderer ? reinterpret_cast<const char*>(renderer) : "";
#ifdef __EMSCRIPTEN__
  // WebGL names itself only ("WebKit WebGL"); the device behind it is in the unmasked renderer,
  // where the browser tells it.
  char unmasked[256] = {};
  EM_ASM({
    var gl = GLctx;
    var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
    var name = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "";
    if (name) stringToUTF8(name, $0, $1);
  }, unmasked, sizeof unmasked);
  if (unmasked[0]) _device = unmasked;
#endif
  _quality = ResolveRenderQuality(quality, _device, 4);
  _gl = std::make_unique<GlRenderer>();
  if (!_gl->Init(_quality.softShadows, error)) return false;
  // The window's buffer has a depth buffer where the driver gave the one asked for.
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  _hasDepth = depthBits >= 16;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  _samples = _quality.samples > 1 ? std::min(_quality.samples, static_cast<int>(maxSamples)) : 0;
  _quality.samples = _samples;
  UpdateLetterbox();
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(_window, &fw, &fh);
  double x = 0, y = 0;
  glfwGetCursorPos(_window, &x, &y);
  int ww = 0, wh = 0;
  glfwGetWindowSize(_window, &ww, &wh);
  _pointer = glfwinput::IntoPicture(glfwinput::ToPixels(x, y, ww, wh, fw, fh), _box);
  return true;
}

GlfwWindowBackend::~GlfwWindowBackend() {
  if (std::string busy = _pacer.Describe(); !busy.empty()) Log::Info("Window: " + busy);
#ifdef __EMSCRIPTEN__
  if (g_touch.window == this) g_touch.window = nullptr;
#endif
  if (_window) {
    glfwMakeContextCurrent(_window);
    _target.Free();
    if (_gl) _gl->Shutdown();
    _gl.reset();
    glfwDestroyWindow(_window);
  }
  if (_glfwInitialised) glfwTerminate();
}

void GlfwWindowBackend::PollEvents() {
  glfwPollEvents();
  FollowPageSize();
  UpdateLetterbox();
  for (const InputEvent& e : _events) Input::Inject(e);
  _events.clear();
}

void GlfwWindowBackend::FollowPageSize() {
#ifdef __EMSCRIPTEN__
  int want = 0, wantHigh = 0, have = 0, haveHigh = 0;
  PageCanvasSize(want, wantHigh);
  glfwGetWindowSize(_window, &have, &haveHigh);
  if (want != have || wantHigh != haveHigh) glfwSetWindowSize(_window, want, wantHigh);
#endif
}

void GlfwWindowBackend::UpdateLetterbox() {
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(_window, &fw, &fh);
  // A minimised window has no pixels; keep the last size so cameras stay sane.
  if (fw <= 0 || fh <= 0) return;
  _box = glfwinput::FitAspect(fw, fh, _aspectWidth, _aspectHeight);
  Screen::SetSize(_box.width, _box.height);
}

bool GlfwWindowBackend::pixelSize(int& width, int& height) const {
  width = _box.width;
  height = _box.height;
  return width > 0 && height > 0;
}

bool GlfwWindowBackend::EnsureTarget(int width, int height) {
  // A resize changes the letterbox and so rebuilds the target. After a failure no target exists,
  // so the next Draw tries again.
  if (_target.exists() && width == _target.width && height == _target.height) return true;
  std::string why;
  if (_target.Create(width, height, _samples, &why)) return true;
  Log::Error("Window: " + why + "; nothing is drawn");
  return false;
}

bool GlfwWindowBackend::closeRequested() const { return glfwWindowShouldClose(_window) != 0; }

void GlfwWindowBackend::OnCursor(GLFWwindow* w, double x, double y) { Self(w)->PointerAt(x, y); }

void GlfwWindowBackend::OnButton(GLFWwindow* w, int button, int action, int) {
  int b = glfwinput::ToButton(button);
  if (b < 0) return;
  Self(w)->PointerButton(b, action == GLFW_PRESS);
}

void GlfwWindowBackend::PointerAt(double x, double y) {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(_window, &ww, &wh);
  glfwGetFramebufferSize(_window, &fw, &fh);
  _pointer = glfwinput::IntoPicture(glfwinput::ToPixels(x, y, ww, wh, fw, fh), _box);
  Queue({InputEvent::Type::PointerMove, _pointer});
}

void GlfwWindowBackend::PointerButton(int b, bool down) {
  if (b < 0 || b >= Input::kButtons || _held[b] == down) return;
  _held[b] = down;
  InputEvent e{down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, _pointer};
  e.button = b;
  Queue(e);
}

void GlfwWindowBackend::OnKey(GLFWwindow* w, int key, int, int action, int) {
  // A held key gives one KeyDown, however long it repeats.
  if (action == GLFW_REPEAT) return;
  GlfwWindowBackend* self = Self(w);
  KeyCode k = glfwinput::ToKeyCode(key);
  if (k == KeyCode::None) return;
  // This only raises the flag that closeRequested reads; the key is still queued like any other.
  if (k == self->_quitKey && action == GLFW_PRESS) glfwSetWindowShouldClose(w, GLFW_TRUE);
  auto& held = self->_keysHeld;
  if (action == GLFW_PRESS) {
    // The two Enter keys share one code, so a second press must not add it twice, or losing focus
    // would queue two releases.
    if (std::find(held.begin(), held.end(), k) == held.end()) held.push_back(k);
  } else {
    std::erase(held, k);
  }
  InputEvent e{action == GLFW_PRESS ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, self->_pointer};
  e.key = k;
  self->Queue(e);
}

void GlfwWindowBackend::OnScroll(GLFWwindow* w, double, double dy) {
  GlfwWindowBackend* self = Self(w);
  InputEvent e{InputEvent::Type::Scroll, self->_pointer};
  e.scroll = static_cast<float>(dy);
  self->Queue(e);
}

void GlfwWindowBackend::OnFocus(GLFWwindow* w, int focused) {
  // Releases made while another window has the focus may not arrive here, which would leave keys
  // and buttons stuck down.
  if (!focused) Self(w)->ReleaseHeld();
}

void GlfwWindowBackend::ReleaseHeld() {
  // Each release is queued at the last known pointer position, and the held state is cleared so
  // that it is not sent twice.
  for (int b = 0; b < Input::kButtons; ++b) {
    if (!_held[b]) continue;
    _held[b] = false;
    InputEvent e{InputEvent::Type::PointerUp, _pointer};
    e.button = b;
    Queue(e);
  }
  for (KeyCode k : _keysHeld) {
    InputEvent e{InputEvent::Type::KeyUp, _pointer};
    e.key = k;
    Queue(e);
  }
  _keysHeld.clear();
}

void GlfwWindowBackend::Draw(const RenderFrame& frame) {
  glfwMakeContextCurrent(_window);
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(_window, &fw, &fh);
  if (fw <= 0 || fh <= 0 || _box.width <= 0 || _box.height <= 0) return;
  // Single-sampled and filling the window (no bars): the window's own buffer is the picture.
  // A CPU renderer then skips the copy and one wait for its threads each frame.
  _direct = _samples == 0 && _hasDepth && _box.x == 0 && _box.y == 0 && _box.width == fw && _box.height == fh;
  if (_direct) {
    if (_target.exists()) _target.Free();
    _gl->Draw(frame, 0, fw, fh);
    return;
  }
  if (!EnsureTarget(_box.width, _box.height)) return;
  _gl->Draw(frame, _target.fbo, _box.width, _box.height);
  if (_target.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target.resolveFbo);
    glBlitFramebuffer(0, 0, _box.width, _box.height, 0, 0, _box.width, _box.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // The bars, then the picture between them, pixel for pixel.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fw, fh);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _target.picture());
  glBlitFramebuffer(0, 0, _box.width, _box.height, _box.x, _box.y, _box.x + _box.width, _box.y + _box.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlfwWindowBackend::ReadPixels(Bitmap& out) {
  // The picture without its bars: screenshots and recordings have the game's shape.
  glfwMakeContextCurrent(_window);
  if (_direct) return _gl->ReadPixels(0, _box.width, _box.height, out);
  if (!_target.exists()) return false;
  return _gl->ReadPixels(_target.picture(), _target.width, _target.height, out);
}

void GlfwWindowBackend::Present() {
#ifdef __EMSCRIPTEN__
  // The browser shows the canvas when the frame returns, at its own rate.
#else
  int interval = QualitySettings::vSyncCount();
  if (interval != _swapInterval) {
    glfwSwapInterval(interval);
    _swapInterval = interval;
  }
  glfwSwapBuffers(_window);
  std::this_thread::sleep_until(_pacer.Next(std::chrono::steady_clock::now(), Application::targetFrameRate()));
#endif
}

void GlfwWindowBackend::ReleaseMeshes(const std::vector<uint64_t>& ids) {
  // Leaves early so an empty list costs no context switch.
  if (ids.empty()) return;
  glfwMakeContextCurrent(_window);
  _gl->ReleaseMeshes(ids);
}

}  // namespace engine
