#pragma once
// Haptic pulses. A desktop has nothing to vibrate, so a pulse is an information line in the log
// ("Haptics: light impact"), which also lets tests see that one was asked for.

namespace engine {

class Haptics {
 public:
  static void LightImpact();
};

}  // namespace engine
