/*
 * Runs the gear menu as a chain of short tweens. ToggleView flips the state, kills the running
 * chain and starts Unfold or Fold; the completion of each move then calls the next step, three
 * steps each way. Every tween goes through Track into one list, which lets KillCascade stop them
 * together. A killed chain leaves buttons part way, so each direction first puts them at its own
 * start places.
 */
#include "game/ui/settings/SettingsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/ui/settings/UiHelper.h"

namespace game {

using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::UITweens::AnchorPos;

namespace {

engine::ui::Button* ButtonOf(RectTransform* rect) {
  return rect ? rect->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
}

void Place(RectTransform* rect, float y) {
  if (rect) rect->SetAnchoredPosition({0.0f, y});
}

}  // namespace

void SettingsHandler::OnSyncStart() {
  if (engine::ui::Button* privacy = ButtonOf(privacyRT.get()))
    privacy->onClick.AddListener(this, &SettingsHandler::OpenPrivacy);
  // Only the gear and the privacy button are handled here; the two toggles attach their own clicks
  // in VibrationManager and SoundManager.
  if (engine::ui::Button* gear = ButtonOf(settingsRT.get()))
    gear->onClick.AddListener(this, &SettingsHandler::ToggleView);
  // SetTappable does nothing without a canvas group, so a holder that lacks one gets it before
  // ShowFolded.
  for (RectTransform* holder : {privacyRT.get(), vibroRT.get(), soundRT.get()})
    if (holder && !holder->gameObject()->GetComponent<CanvasGroup>()) holder->gameObject()->AddComponent<CanvasGroup>();
  ShowFolded();
}

void SettingsHandler::LateUpdate() {
  // Releasing over the gear gets here too; without the UI check it would undo the click that just
  // opened the menu.
  if (_isOpen && engine::Input::GetMouseButtonUp(0) && !UiHelper::IsOnUi()) ToggleView();
}

void SettingsHandler::ToggleView() {
  const bool wasOpen = _isOpen;
  _isOpen = !_isOpen;
  // Must come before the new cascade, which fills the same list.
  KillCascade();
  if (wasOpen)
    Fold();
  else
    Unfold();
}

void SettingsHandler::Unfold() {
  if (settingsRT) Track(engine::Tweens::LocalRotate(settingsRT.get(), {0.0f, 0.0f, 180.0f}, kTurnSeconds,
                                                     engine::RotateMode::FullTurn));
  // Each button starts one slot above its own and drops a kStep in its turn: privacy 0 to -130,
  // haptics -130 to -260, sound -260 to -390.
  Place(privacyRT.get(), 0.0f);
  Place(vibroRT.get(), -kStep);
  Place(soundRT.get(), -2.0f * kStep);
  SetTappable(privacyRT.get(), true);
  Fade(privacyImage.get(), 1.0f);
  Move(privacyRT.get(), -kStep).OnComplete([this] { UnfoldHaptics(); });
}

void SettingsHandler::UnfoldHaptics() {
  SetTappable(vibroRT.get(), true);
  Fade(vibroImage1.get(), 1.0f);
  Fade(vibroImage.get(), 1.0f);
  Move(vibroRT.get(), -2.0f * kStep).OnComplete([this] { UnfoldSound(); });
}

void SettingsHandler::UnfoldSound() {
  SetTappable(soundRT.get(), true);
  Fade(soundImage1.get(), 1.0f);
  Move(soundRT.get(), -3.0f * kStep);
}

void SettingsHandler::Fold() {
  if (settingsRT) Track(engine::Tweens::LocalRotate(settingsRT.get(), {0.0f, 0.0f, 0.0f}, kTurnSeconds,
                                                     engine::RotateMode::FullTurn));
  // The unfolded places, from which the buttons rise in reverse order: sound -390 to -260, haptics
  // -260 to -130, privacy -130 to 0, back behind the gear.
  Place(privacyRT.get(), -kStep);
  Place(vibroRT.get(), -2.0f * kStep);
  Place(soundRT.get(), -3.0f * kStep);
  SetTappable(soundRT.get(), false);
  Fade(soundImage1.get(), 0.0f);
  Move(soundRT.get(), -2.0f * kStep).OnComplete([this] { FoldHaptics(); });
}

void SettingsHandler::FoldHaptics() {
  SetTappable(vibroRT.get(), false);
  Fade(vibroImage1.get(), 0.0f);
  Fade(vibroImage.get(), 0.0f);
  Move(vibroRT.get(), -kStep).OnComplete([this] { FoldPrivacy(); });
}

void SettingsHandler::FoldPrivacy() {
  SetTappable(privacyRT.get(), false);
  Fade(privacyImage.get(), 0.0f);
  Move(privacyRT.get(), 0.0f);
}

void SettingsHandler::ShowFolded() {
  // Folded in every scene, whatever the scene data shows.
  _isOpen = false;
  KillCascade();
  if (settingsRT) settingsRT->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  // The same places Unfold starts from and Fold ends at, set without tweens.
  Place(privacyRT.get(), 0.0f);
  Place(vibroRT.get(), -kStep);
  Place(soundRT.get(), -2.0f * kStep);
  for (Image* image : {privacyImage.get(), vibroImage.get(), vibroImage1.get(), soundImage1.get()})
    if (image) image->SetAlpha(0.0f);
  for (RectTransform* holder : {privacyRT.get(), vibroRT.get(), soundRT.get()}) SetTappable(holder, false);
}

void SettingsHandler::KillCascade() {
  // Without completing: a completion would run the next step of the cascade being left.
  for (const engine::Tween& t : _cascade) t.Kill(false);
  // Finished tweens stay listed until the next toggle, so the list holds one cascade at most:
  // eight tweens with all references set.
  _cascade.clear();
}

engine::Tween SettingsHandler::Track(engine::Tween tween) {
  // Linked: the steps call back into this handler, which may go before the buttons do.
  tween.SetLink(this);
  _cascade.push_back(tween);
  return tween;
}

engine::Tween SettingsHandler::Move(RectTransform* rect, float y) {
  if (!rect) return {};
  return Track(AnchorPos(rect, {0.0f, y}, kMoveSeconds).SetEase(engine::Ease::InOutSine));
}

void SettingsHandler::Fade(Image* image, float alpha) {
  if (image) Track(engine::ui::UITweens::Fade(image, alpha, kFadeSeconds));
}

// Fading changes only the look, so taps are switched separately; a folded button that still
// blocked raycasts would make IsOnUi report UI where nothing shows.
void SettingsHandler::SetTappable(RectTransform* holder, bool tappable) {
  if (!holder) return;
  if (CanvasGroup* group = holder->gameObject()->GetComponent<CanvasGroup>()) {
    group->SetBlocksRaycasts(tappable);
    group->SetInteractable(tappable);
  }
}

void SettingsHandler::OpenPrivacy() {
  // OpenURL refuses, with a warning, anything but a plain http or https address, and starts the
  // browser without a shell.
  engine::Application::OpenURL(_url);
}

}  // namespace game
