#pragma once
// OpenGL ES 3 in a desktop window (GLFW). The game's picture keeps the shape the window opened
// with: resized, the window shows it as large as fits, centred between black bars
// (letterboxed), and the picture's size is the Screen size. The window's pointer, key and
// scroll events become engine Input events in the picture's pixels (bottom-left origin), so a
// tap lands where it looks. Closing the window or pressing the quit key (Escape) ends the run,
// and presenting keeps to vsync and the target frame rate.
//
// In the page (emscripten) the window is the page's canvas: it fills the page, the picture is
// letterboxed in it as in a resized window, the first finger of a touch is the one pointer, the
// browser paces the frames and nothing ends the run but the game.

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/backends/FramePacer.h"
#include "engine/render/backends/GlfwInput.h"
#include "engine/render/backends/GlTarget.h"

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

  // The key that ends the run as closing the window does; KeyCode::None: none. The key's
  // events still reach Input.
  void SetQuitKey(KeyCode key) { _quitKey = key; }
  // Pointer input in the window's units (top-left origin), as the window system reports it; the
  // page's touch events come in here.
  void PointerAt(double x, double y);
  void PointerButton(int button, bool down);

  // Where the picture lies in the window's framebuffer now.
  glfwinput::Letterbox letterbox() const { return _box; }
  // The GL renderer string and the quality chosen for it.
  const std::string& device() const { return _device; }
  const RenderQuality& quality() const { return _quality; }

 private:
  GlfwWindowBackend() = default;
  bool Init(int width, int height, const std::string& title, RenderQualityLevel quality, std::string* error);
  void Queue(InputEvent e) { _events.push_back(e); }
  // Lets go of everything held when the window loses focus: the release would never arrive.
  void ReleaseHeld();
  // The picture's place for the framebuffer's current size.
  void UpdateLetterbox();
  // The page: the canvas's size follows its size on the page (no-op on the desktop).
  void FollowPageSize();
  // The picture is drawn into a framebuffer of its own size (multisampled, then resolved) and
  // copied between the bars; made again when the size changes. A single-sampled picture that
  // fills the window is drawn into the window's own buffer instead.
  bool EnsureTarget(int width, int height);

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
  FramePacer _pacer;
  bool _glfwInitialised = false;

  int _aspectWidth = 0, _aspectHeight = 0;
  glfwinput::Letterbox _box;
  KeyCode _quitKey = KeyCode::Escape;
  GlTarget _target;  // the picture, drawn at the letterbox's size (unless drawn directly)
  bool _hasDepth = false;  // the window's own buffer has depth, so it can take the picture
  bool _direct = false;    // the last frame was drawn straight into the window's buffer
  int _samples = 0;
  std::string _device;
  RenderQuality _quality;
};

}  // namespace engine
