#pragma once
// Process-wide device settings and the browser. The settings are plain values kept for the
// whole run (scene loads do not reset them); the backends that can honour them read them:
// the window paces its frames to targetFrameRate. A desktop has no screen-sleep control that
// the window library offers, so sleepTimeout is kept for whoever asks but changes nothing here.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Application {
 public:
  // Frames per second the window aims for; -1 (the default) leaves it to the display's refresh.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // SleepTimeout::NeverSleep, SleepTimeout::SystemSetting (the default), or seconds.
  static int sleepTimeout();
  static void SetSleepTimeout(int value);

  // Opens an http or https address in the user's browser without waiting for it. Anything else
  // (another scheme, no host, spaces, quotes, control characters) is refused with a warning.
  // True if the browser was started.
  static bool OpenURL(std::string_view url);
  // Whether OpenURL would accept the address; `why` says what is wrong when not.
  static bool IsOpenableURL(std::string_view url, std::string* why = nullptr);

  // Starts a program from an argument vector (argv[0] found on PATH), without a shell and
  // without waiting; false with the reason in `error` if it could not be started. OpenURL
  // starts "xdg-open <url>" through it; tests put a recorder in its place.
  using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
  // Returns the previous launcher; an empty one restores the real one.
  static Launcher SetURLLauncher(Launcher launcher);
};

}  // namespace engine
