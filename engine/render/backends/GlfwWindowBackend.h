#pragma once
// OpenGL ES 3 in a desktop window (GLFW). The window's pointer, key and scroll events become
// engine Input events (pixels, bottom-left origin), its framebuffer size is the Screen size,
// closing it ends the run, and presenting keeps to vsync and the target frame rate.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQuality.h"

struct GLFWwindow;

namespace engine {

class GlRenderer;

class GlfwWindowBackend final : public RenderBackend {
 public:
  // Null, with the reason in `error`, when no window with an OpenGL ES 3 context can be opened.
  // High quality draws 4x multisampled with soft shadows; Auto picks Low on a CPU renderer.
  static std::unique_ptr<GlfwWindowBackend> Create(int width, int height, const std::string& title,
                                                   std::string* error = nullptr,
                                                   RenderQualityLevel quality = RenderQualityLevel::Auto);
  ~GlfwWindowBackend() override;

  const char* name() const override { return "window"; }
  bool pixelSize(int& width, int& height) const override;
  void PollEvents() override;
  bool closeRequested() const override;
  void Draw(const RenderFrame& frame) override;
  bool ReadPixels(Bitmap& out) override;
  void Present() override;
  void ReleaseMeshes(const std::vector<uint64_t>& ids) override;

  // The GL renderer string and the quality chosen for it.
  const std::string& device() const { return _device; }
  const RenderQuality& quality() const { return _quality; }

 private:
  GlfwWindowBackend() = default;
  bool Init(int width, int height, const std::string& title, RenderQualityLevel quality, std::string* error);
  // A hidden window with `samples` (0: none) and its context made current; false if none opens.
  bool OpenWindow(int width, int height, const std::string& title, int samples);
  void Queue(InputEvent e) { _events.push_back(e); }
  // Lets go of everything held when the window loses focus: the release would never arrive.
  void ReleaseHeld();

  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnButton(GLFWwindow* w, int button, int action, int mods);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnScroll(GLFWwindow* w, double dx, double dy);
  static void OnFocus(GLFWwindow* w, int focused);

  GLFWwindow* _window = nullptr;
  std::unique_ptr<GlRenderer> _gl;
  std::vector<InputEvent> _events;
  Vector2 _pointer;
  bool _held[Input::kButtons] = {};
  std::vector<KeyCode> _keysHeld;
  int _swapInterval = -1;
  std::chrono::steady_clock::time_point _deadline{};
  bool _glfwInitialised = false;
  std::string _device;
  RenderQuality _quality;
};

}  // namespace engine
