#pragma once
// The haptics setting and its toggle. While haptics are off an overlay covers the toggle's icon
// (its fill amount 1); switching them on sweeps it away, switching them off sweeps it back.

#include "engine/core/Object.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class VibrationManager : public Template::Injected<VibrationManager> {
 public:
  static constexpr const char* HapticId = "Haptic";
  static constexpr float kSweepSeconds = 0.15f;

  // True while the preferences key "Haptic" holds exactly 1 (default 0): any other stored value
  // reads as off, and is left as it is until the player flips the toggle.
  static bool IsHaptic();

  // Scene data.
  engine::Ref<engine::ui::Image> off;         // the overlay drawn over the icon while haptics are off
  engine::Ref<engine::ui::Button> vibration;  // the toggle

 protected:
  void OnSyncStart() override;

 private:
  // Stores 1 or 0 at once; only the toggle writes it.
  static void SetIsHaptic(bool value);
  void OnVibrationClick();
};

}  // namespace game
