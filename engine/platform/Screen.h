#pragma once
// The size of the screen (window or offscreen target) in pixels. The backend sets it; headless
// runs keep the portrait default of 540 x 960.

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  // Dots per inch; 0 when unknown.
  static float dpi();
  static void SetDpi(float dpi);
};

}  // namespace engine
