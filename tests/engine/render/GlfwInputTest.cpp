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

TEST(GlfwInput, ThePictureKeepsItsShapeBetweenBarsAndThePointerFollowsIt) {
  using glfwinput::Letterbox;
  struct Case {
    int fw, fh;
    Letterbox box;
  };
  for (Case c : {Case{540, 960, {0, 0, 540, 960}},       // as opened: no bar
                 Case{1080, 1920, {0, 0, 1080, 1920}},   // the same shape, larger
                 Case{1200, 960, {330, 0, 540, 960}},    // wide: bars left and right
                 Case{540, 1200, {0, 120, 540, 960}},    // tall: bars above and below
                 Case{800, 600, {231, 0, 338, 600}},     // landscape: 600 * 9 / 16 = 337.5
                 Case{541, 960, {0, 0, 540, 960}},       // one pixel wider: a bar of one
                 Case{1, 1000, {0, 499, 1, 2}},          // a sliver still has a picture
                 Case{0, 960, {0, 0, 0, 0}}})            // minimised: none
    EXPECT_EQ(glfwinput::FitAspect(c.fw, c.fh, 540, 960), c.box) << c.fw << "x" << c.fh;
  EXPECT_EQ(glfwinput::FitAspect(700, 300, 0, 0), (Letterbox{0, 0, 700, 300}));

  // A tap on the picture's bottom-left corner, in a wide window, is the picture's origin; one
  // on the bar to its left lies outside the picture and hits nothing there.
  Letterbox wide = glfwinput::FitAspect(1200, 960, 540, 960);
  Vector2 corner = glfwinput::IntoPicture(glfwinput::ToPixels(330, 960, 1200, 960, 1200, 960), wide);
  EXPECT_EQ(corner, (Vector2{0, 0}));
  Vector2 bar = glfwinput::IntoPicture(glfwinput::ToPixels(100, 480, 1200, 960, 1200, 960), wide);
  EXPECT_LT(bar.x, 0.0f);
  EXPECT_EQ(bar.y, 480.0f);
}

TEST(GlfwInput, TheWindowOpensSmallerOnlyWhereTheScreenIsSmall) {
  using glfwinput::Letterbox;
  EXPECT_EQ(glfwinput::FitWindow(540, 960, 1920, 1080), (Letterbox{0, 0, 540, 960}));   // 960 <= 972
  EXPECT_EQ(glfwinput::FitWindow(540, 960, 1366, 768), (Letterbox{0, 0, 389, 691}));    // 691 = 768 * 0.9
  EXPECT_EQ(glfwinput::FitWindow(540, 960, 0, 0), (Letterbox{0, 0, 540, 960}));         // no monitor known
  EXPECT_EQ(glfwinput::FitWindow(540, 960, 500, 3000), (Letterbox{0, 0, 450, 800}));    // narrow and tall
}
