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

}  // namespace engine::glfwinput
