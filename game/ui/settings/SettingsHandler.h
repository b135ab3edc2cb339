#pragma once
// The settings menu: a gear button that unfolds, one after the other, the privacy button, the
// haptics toggle and the sound toggle below it, and folds them back, bottom to top, when the
// gear is pressed again or the player taps anywhere outside the UI. The privacy button opens
// the scene's privacy address in the browser (http and https only, see Application::OpenURL).
//
// Each step of a cascade starts when the previous step's move completes. Toggling during a
// cascade kills the running one without completing it, so its pending steps never fade a
// button in (or out) behind the new cascade's back. A button takes taps from the moment its
// unfold step begins until its fold step begins; folded, the buttons are invisible and let
// taps through (their holders' canvas groups stop blocking raycasts).

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class SettingsHandler : public Template::Injected<SettingsHandler> {
 public:
  // Layout of the cascade, in the menu's units: each button drops kStep below the one above.
  static constexpr float kStep = 130.0f;
  static constexpr float kMoveSeconds = 0.1f;  // each move, ease in-out sine
  static constexpr float kFadeSeconds = 0.1f;  // each fade, the default ease
  static constexpr float kTurnSeconds = 0.2f;  // the gear's half turn

  // Scene data.
  std::string _url;                                  // the address the privacy button opens
  engine::Ref<engine::ui::RectTransform> settingsRT;  // the gear button
  engine::Ref<engine::ui::RectTransform> privacyRT;   // the privacy button
  engine::Ref<engine::ui::RectTransform> vibroRT;     // the haptics toggle's holder
  engine::Ref<engine::ui::RectTransform> soundRT;     // the sound toggle's holder
  engine::Ref<engine::ui::Image> privacyImage;        // faded with the privacy button
  engine::Ref<engine::ui::Image> vibroImage;          // faded with the haptics toggle
  engine::Ref<engine::ui::Image> vibroImage1;         // faded with the haptics toggle
  engine::Ref<engine::ui::Image> soundImage1;         // faded with the sound toggle

  bool isOpen() const { return _isOpen; }
  // Flips the menu and plays the cascade of the new direction from the start places of that
  // direction.
  void ToggleView();

 protected:
  void OnSyncStart() override;
  // After the frame's updates, so the gear's own click (seen before them) has already acted.
  void LateUpdate() override;

 private:
  void Unfold();
  void Fold();
  // The tail of each cascade, step by step: each runs when the move before it completes.
  void UnfoldHaptics();
  void UnfoldSound();
  void FoldHaptics();
  void FoldPrivacy();
  void ShowFolded();
  void KillCascade();
  engine::Tween Track(engine::Tween tween);
  engine::Tween Move(engine::ui::RectTransform* rect, float y);
  void Fade(engine::ui::Image* image, float alpha);
  static void SetTappable(engine::ui::RectTransform* holder, bool tappable);
  void OpenPrivacy();

  bool _isOpen = false;
  std::vector<engine::Tween> _cascade;  // every tween of the running cascade
};

}  // namespace game
