#pragma once
// Run-wide settings of the application that the frame loop honours.

namespace engine {

class Application {
 public:
  // Frames a second a window aims at; -1 (the default) leaves the pace to the display (vsync).
  // Headless runs on the fixed clock ignore it and run as fast as they can.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
