#pragma once
// The sound setting. Every sound source of the game asks IsSound() before it starts playing.
// The toggle button that flips it belongs to the settings panel.

#include "framework/di/Injected.h"

namespace game {

class SoundManager : public Template::Injected<SoundManager> {
 public:
  static constexpr const char* SoundID = "sound";

  // True while the preferences key "sound" holds exactly 1 (default 1): any other stored value
  // reads as off.
  static bool IsSound();

 private:
  // Stores 1 or 0 at once; only the toggle writes it.
  static void SetIsSound(bool value);
};

}  // namespace game
