#pragma once
// What the program was started with, parsed once by main. The engine gets what it needs of it
// through EngineOptions (the application's name, headless, the screenshot folder); the bot and
// the report are the program's own.

#include <cstdint>
#include <string>

namespace app {

struct LaunchOptions {
  bool headless = false;
  bool fixedClock = false;  // 1/60 s of game time a frame whatever the wall clock (headless: always)
  bool autoplay = false;
  bool reset = false;
  int64_t frames = -1;     // stop after this many frames; -1: no limit
  double seconds = -1.0;   // stop after this much game time; -1: no limit
  uint64_t seed = 0;
  int level = -1;          // start at this build index; -1: the game decides
  int levels = 1;          // with the bot: levels to play in a row through the screens
  std::string scene;       // start in this named scene instead
  std::string screenshotDir;
  std::string reportFile;
  std::string dataDir;      // empty: the installed data beside the executable, else ./data
  std::string recordDir;    // a numbered PNG per recorded frame
  double recordFps = 15.0;
  std::string iconFile;     // write the icon here and stop
  std::string profileDir;
  std::string analyticsUrl;  // also POST the analytics lines to this http(s) address
  std::string quality = "auto";  // rendering: auto (low on a CPU renderer), low or high
};

}  // namespace app
