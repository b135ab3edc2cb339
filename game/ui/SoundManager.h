#pragma once
// The sound setting and its toggle. Every sound source of the game asks IsSound() before it
// starts playing; switching sound off also silences every voice already playing (a looping
// footstep included), and switching it on lets the next sounds play. The toggle sits in the
// settings menu (game/ui/settings).

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class SoundManager : public Template::Injected<SoundManager> {
 public:
  static constexpr const char* SoundID = "sound";

  // True while the preferences key "sound" holds exactly 1 (default 1): any other stored value
  // reads as off, and is left as it is until the player flips the toggle.
  static bool IsSound();

  // Scene data.
  engine::Ref<engine::ui::Image> _source;  // the toggle's icon
  engine::Ref<engine::ui::Button> sound;   // the toggle
  engine::ui::Sprite on;                   // the icon while sound is OFF (it offers to switch it on)
  engine::ui::Sprite off;                  // the icon while sound is ON (it offers to switch it off)

 protected:
  void OnSyncStart() override;

 private:
  // Stores 1 or 0 at once; only the toggle writes it. Off silences what plays.
  static void SetIsSound(bool value);
  void OnSoundClick();
  void ShowIcon();
};

}  // namespace game
