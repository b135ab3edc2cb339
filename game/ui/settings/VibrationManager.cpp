#include "game/ui/settings/VibrationManager.h"

#include "engine/platform/Preferences.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/ui/settings/HapticHandler.h"

namespace game {

bool VibrationManager::IsHaptic() { return engine::Preferences::GetInt(HapticId, 0) == 1; }

void VibrationManager::SetIsHaptic(bool value) { engine::Preferences::SetInt(HapticId, value ? 1 : 0); }

void VibrationManager::OnSyncStart() {
  if (engine::ui::Button* button = vibration.get())
    button->onClick.AddListener(this, &VibrationManager::OnVibrationClick);
  if (engine::ui::Image* overlay = off.get()) overlay->SetFillAmount(IsHaptic() ? 0.0f : 1.0f);
}

void VibrationManager::OnVibrationClick() {
  SetIsHaptic(!IsHaptic());
  // The pulse itself says that haptics are on now.
  HapticHandler::SmallHaptic();
  engine::ui::Image* overlay = off.get();
  if (!overlay) return;
  const float v = IsHaptic() ? 0.0f : 1.0f;
  // The sweep starts from where the overlay's edge is: on, it uncovers towards its origin; off,
  // it covers again from the other side.
  overlay->SetFillOrigin(static_cast<int>(v));
  engine::ui::UITweens::FillAmount(overlay, v, kSweepSeconds).SetEase(engine::Ease::InOutSine);
}

}  // namespace game
