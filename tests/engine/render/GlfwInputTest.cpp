#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "engine/render/backends/GlfwInput.h"

using namespace engine;

TEST(GlfwInput, KeysAndButtonsMapToTheEnginesCodes) {
  struct Case {
    int glfw;
    KeyCode key;
  };
  for (Case c : {Case{GLFW_KEY_A, KeyCode::A}, Case{GLFW_KEY_L, KeyCode::L}, Case{GLFW_KEY_Z, KeyCode::Z},
                 Case{GLFW_KEY_0, KeyCode::Alpha0}, Case{GLFW_KEY_9, KeyCode::Alpha9}, Case{GLFW_KEY_F12, KeyCode::F12},
                 Case{GLFW_KEY_ESCAPE, KeyCode::Escape}, Case{GLFW_KEY_KP_ENTER, KeyCode::Return},
                 Case{GLFW_KEY_RIGHT_ALT, KeyCode::RightAlt}, Case{GLFW_KEY_PRINT_SCREEN, KeyCode::None}})
    EXPECT_EQ(glfwinput::ToKeyCode(c.glfw), c.key) << c.glfw;
  EXPECT_EQ(glfwinput::ToButton(GLFW_MOUSE_BUTTON_LEFT), 0);
  EXPECT_EQ(glfwinput::ToButton(GLFW_MOUSE_BUTTON_RIGHT), 1);
  EXPECT_EQ(glfwinput::ToButton(GLFW_MOUSE_BUTTON_MIDDLE), 2);
  EXPECT_EQ(glfwinput::ToButton(GLFW_MOUSE_BUTTON_5), -1);
}

TEST(GlfwInput, WindowPointsBecomePixelsFromTheBottomLeft) {
  // A 540 x 960 window; on a high-density screen its framebuffer has twice the pixels.
  Vector2 topLeft = glfwinput::ToPixels(0, 0, 540, 960, 540, 960);
  EXPECT_EQ(topLeft, (Vector2{0, 960}));
  Vector2 p = glfwinput::ToPixels(100, 900, 540, 960, 1080, 1920);
  EXPECT_EQ(p, (Vector2{200, 120}));
}
