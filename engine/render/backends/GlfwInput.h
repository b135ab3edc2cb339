#pragma once
// How the window's events become engine input: GLFW's key and button codes, and its window
// coordinates (top-left origin, screen units) turned into pixels from the bottom-left.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine::glfwinput {

// KeyCode::None for keys the engine does not know.
KeyCode ToKeyCode(int glfwKey);
// 0 primary, 1 secondary, 2 middle; -1 for the rest.
int ToButton(int glfwButton);
Vector2 ToPixels(double x, double y, int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);

// Where the game's picture lies in the window's framebuffer, in pixels from the bottom-left.
struct Letterbox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Letterbox&) const = default;
};
// The largest picture of aspect `aspectWidth`:`aspectHeight` that fits the framebuffer,
// centred: bars beside it on a wide window, above and below on a tall one. Never smaller than
// one pixel while the framebuffer has any; an aspect of 0 fills the framebuffer.
Letterbox FitAspect(int framebufferWidth, int framebufferHeight, int aspectWidth, int aspectHeight);
// The window's opening size: `width` x `height`, or smaller with the same shape where that
// would not fit nine tenths of the screen's work area (a 960-pixel-high window on a smaller
// screen). An unknown area (0) keeps the size.
Letterbox FitWindow(int width, int height, int areaWidth, int areaHeight);
// A framebuffer pixel in the picture's own pixels (outside it where the pointer is on a bar).
inline Vector2 IntoPicture(Vector2 pixels, const Letterbox& box) {
  return {pixels.x - static_cast<float>(box.x), pixels.y - static_cast<float>(box.y)};
}

}  // namespace engine::glfwinput
