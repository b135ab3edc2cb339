#include "engine/render/backends/GlfwWindowBackend.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/backends/GlRenderer.h"
#include "engine/render/backends/GlfwInput.h"

namespace engine {
namespace {

GlfwWindowBackend* Self(GLFWwindow* w) { return static_cast<GlfwWindowBackend*>(glfwGetWindowUserPointer(w)); }

std::string g_lastGlfwError;
void OnGlfwError(int code, const char* description) {
  g_lastGlfwError = std::string(description ? description : "unknown") + " (GLFW error " + std::to_string(code) + ")";
}

}  // namespace

std::unique_ptr<GlfwWindowBackend> GlfwWindowBackend::Create(int width, int height, const std::string& title,
                                                             std::string* error, RenderQualityLevel quality) {
  std::unique_ptr<GlfwWindowBackend> b(new GlfwWindowBackend());
  std::string why;
  if (!b->Init(width, height, title, quality, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  return b;
}

bool GlfwWindowBackend::OpenWindow(int width, int height, const std::string& title, int samples) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, samples);
  // EGL first, the same path as the offscreen renderer; the native API where EGL fails.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  _window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!_window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    _window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  }
  if (!_window) return false;
  glfwMakeContextCurrent(_window);
  const GLubyte* renderer = glGetString(GL_RENDERER);
  _device = renderer ? reinterpret_cast<const char*>(renderer) : "";
  return true;
}

bool GlfwWindowBackend::Init(int width, int height, const std::string& title, RenderQualityLevel quality,
                             std::string* error) {
  glfwSetErrorCallback(&OnGlfwError);
  if (!glfwInit()) {
    *error = "the window system could not be started: " + g_lastGlfwError;
    return false;
  }
  _glfwInitialised = true;
  constexpr int kHighSamples = 4;
  // Only the context tells the renderer, and a window's samples are fixed when it is made: with
  // Auto the first window has none, and is made again with them where the renderer is a GPU.
  const int firstSamples = quality == RenderQualityLevel::High ? kHighSamples : 0;
  if (!OpenWindow(width, height, title, firstSamples)) {
    *error = "no window with OpenGL ES 3 could be opened: " + g_lastGlfwError;
    return false;
  }
  _quality = ResolveRenderQuality(quality, _device, kHighSamples);
  if (_quality.samples != firstSamples) {
    glfwDestroyWindow(_window);
    _window = nullptr;
    if (!OpenWindow(width, height, title, _quality.samples)) {
      // Fewer pixels to shade is still a window: fall back to one without multisampling.
      _quality.samples = 0;
      if (!OpenWindow(width, height, title, 0)) {
        *error = "no window with OpenGL ES 3 could be opened: " + g_lastGlfwError;
        return false;
      }
    }
  }
  glfwShowWindow(_window);
  glfwSetWindowUserPointer(_window, this);
  glfwSetCursorPosCallback(_window, &OnCursor);
  glfwSetMouseButtonCallback(_window, &OnButton);
  glfwSetKeyCallback(_window, &OnKey);
  glfwSetScrollCallback(_window, &OnScroll);
  glfwSetWindowFocusCallback(_window, &OnFocus);

  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
    int mmWide = 0, mmHigh = 0;
    glfwGetMonitorPhysicalSize(monitor, &mmWide, &mmHigh);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode && mmWide > 0) Screen::SetDpi(static_cast<float>(mode->width) / (static_cast<float>(mmWide) / 25.4f));
  }

  _gl = std::make_unique<GlRenderer>();
  if (!_gl->Init(_quality.softShadows, error)) return false;
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(_window, &fw, &fh);
  Screen::SetSize(fw, fh);
  double x = 0, y = 0;
  glfwGetCursorPos(_window, &x, &y);
  int ww = 0, wh = 0;
  glfwGetWindowSize(_window, &ww, &wh);
  _pointer = glfwinput::ToPixels(x, y, ww, wh, fw, fh);
  _deadline = std::chrono::steady_clock::now();
  return true;
}

GlfwWindowBackend::~GlfwWindowBackend() {
  if (_window) {
    glfwMakeContextCurrent(_window);
    if (_gl) _gl->Shutdown();
    _gl.reset();
    glfwDestroyWindow(_window);
  }
  if (_glfwInitialised) glfwTerminate();
}

void GlfwWindowBackend::PollEvents() {
  glfwPollEvents();
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(_window, &fw, &fh);
  // A minimised window has no pixels; keep the last size so cameras stay sane.
  if (fw > 0 && fh > 0) Screen::SetSize(fw, fh);
  for (const InputEvent& e : _events) Input::Inject(e);
  _events.clear();
}

bool GlfwWindowBackend::pixelSize(int& width, int& height) const {
  glfwGetFramebufferSize(_window, &width, &height);
  return width > 0 && height > 0;
}

bool GlfwWindowBackend::closeRequested() const { return glfwWindowShouldClose(_window) != 0; }

void GlfwWindowBackend::OnCursor(GLFWwindow* w, double x, double y) {
  GlfwWindowBackend* self = Self(w);
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetFramebufferSize(w, &fw, &fh);
  self->_pointer = glfwinput::ToPixels(x, y, ww, wh, fw, fh);
  self->Queue({InputEvent::Type::PointerMove, self->_pointer});
}

void GlfwWindowBackend::OnButton(GLFWwindow* w, int button, int action, int) {
  GlfwWindowBackend* self = Self(w);
  int b = glfwinput::ToButton(button);
  if (b < 0) return;
  bool down = action == GLFW_PRESS;
  if (self->_held[b] == down) return;
  self->_held[b] = down;
  InputEvent e{down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, self->_pointer};
  e.button = b;
  self->Queue(e);
}

void GlfwWindowBackend::OnKey(GLFWwindow* w, int key, int, int action, int) {
  if (action == GLFW_REPEAT) return;
  GlfwWindowBackend* self = Self(w);
  KeyCode k = glfwinput::ToKeyCode(key);
  if (k == KeyCode::None) return;
  auto& held = self->_keysHeld;
  if (action == GLFW_PRESS) {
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
  if (!focused) Self(w)->ReleaseHeld();
}

void GlfwWindowBackend::ReleaseHeld() {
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
  if (fw <= 0 || fh <= 0) return;
  _gl->Draw(frame, 0, fw, fh);
}

bool GlfwWindowBackend::ReadPixels(Bitmap& out) {
  glfwMakeContextCurrent(_window);
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(_window, &fw, &fh);
  return _gl->ReadPixels(0, fw, fh, out);
}

void GlfwWindowBackend::Present() {
  int interval = QualitySettings::vSyncCount();
  if (interval != _swapInterval) {
    glfwSwapInterval(interval);
    _swapInterval = interval;
  }
  glfwSwapBuffers(_window);
  int fps = Application::targetFrameRate();
  if (fps <= 0) return;
  // Sleep to the next frame's moment; after a long frame, start counting again from now
  // rather than rushing to catch up.
  auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
  auto now = std::chrono::steady_clock::now();
  _deadline += period;
  if (_deadline < now) {
    _deadline = now;
  } else {
    std::this_thread::sleep_until(_deadline);
  }
}

void GlfwWindowBackend::ReleaseMeshes(const std::vector<uint64_t>& ids) {
  if (ids.empty()) return;
  glfwMakeContextCurrent(_window);
  _gl->ReleaseMeshes(ids);
}

}  // namespace engine
