/*
 * Translates GLFW codes and coordinates by pure calculation, with no state and no window calls.
 * The pointer is first scaled to framebuffer pixels and flipped, then shifted into the letterbox
 * that the aspect fitting produced. The same fitting also sizes the opening window.
 */
#include "engine/render/backends/GlfwInput.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdint>

namespace engine::glfwinput {

KeyCode ToKeyCode(int k) {
  // The three range mappings rely on KeyCode keeping its letters, digits and function keys
  // consecutive and in the same order as GLFW.
  if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - GLFW_KEY_A));
  if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - GLFW_KEY_0));
  if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - GLFW_KEY_F1));
  switch (k) {
    case GLFW_KEY_SPACE: return KeyCode::Space;
    case GLFW_KEY_ESCAPE: return KeyCode::Escape;
    case GLFW_KEY_ENTER:
    // Both Enter keys become Return, so the engine cannot tell them apart.
    case GLFW_KEY_KP_ENTER: return KeyCode::Return;
    case GLFW_KEY_TAB: return KeyCode::Tab;
    case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
    case GLFW_KEY_LEFT: return KeyCode::Left;
    case GLFW_KEY_RIGHT: return KeyCode::Right;
    case GLFW_KEY_UP: return KeyCode::Up;
    case GLFW_KEY_DOWN: return KeyCode::Down;
    case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
    case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
    case GLFW_KEY_LEFT_ALT: return KeyCode::LeftAlt;
    case GLFW_KEY_RIGHT_ALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

int ToButton(int b) {
  switch (b) {
    case GLFW_MOUSE_BUTTON_LEFT: return 0;
    case GLFW_MOUSE_BUTTON_RIGHT: return 1;
    case GLFW_MOUSE_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

Vector2 ToPixels(double x, double y, int ww, int wh, int fw, int fh) {
  // On high-density screens the framebuffer has more pixels than the window has units.
  double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
  double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
  // GLFW counts y downwards, so it is taken from the framebuffer height: y = 100 in a 600-unit
  // window with 1200 pixels gives 1200 - 200 = 1000.
  return {static_cast<float>(x * sx), static_cast<float>(static_cast<double>(fh) - y * sy)};
}

Letterbox FitAspect(int fw, int fh, int aw, int ah) {
  if (fw <= 0 || fh <= 0) return {};
  if (aw <= 0 || ah <= 0) return {0, 0, fw, fh};
  // Compared in integers: a window of exactly the aspect gets no bar at all.
  Letterbox box;
  // Cross-multiplied in 64 bits so large sizes cannot overflow. For 1920x1080 at 4:3, 5760 > 4320,
  // so the height stays 1080, the width becomes 1440 and x is 240.
  if (static_cast<int64_t>(fw) * ah > static_cast<int64_t>(fh) * aw) {
    box.height = fh;
    // Adding half the divisor rounds to the nearest pixel instead of down.
    box.width = std::max(1, static_cast<int>((static_cast<int64_t>(fh) * aw + ah / 2) / ah));
  } else {
    box.width = fw;
    box.height = std::max(1, static_cast<int>((static_cast<int64_t>(fw) * ah + aw / 2) / aw));
  }
  box.width = std::min(box.width, fw);
  box.height = std::min(box.height, fh);
  box.x = (fw - box.width) / 2;
  box.y = (fh - box.height) / 2;
  return box;
}

Letterbox FitWindow(int width, int height, int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0) return {0, 0, width, height};
  // For 540x960 on a 1366x768 area the room is 1229x691, which gives a window of 389x691.
  Letterbox room = FitAspect(areaWidth * 9 / 10, areaHeight * 9 / 10, width, height);
  // The fit also enlarges, so a window that already has room keeps its asked size.
  if (room.width >= width && room.height >= height) return {0, 0, width, height};
  return {0, 0, room.width, room.height};
}

}  // namespace engine::glfwinput
