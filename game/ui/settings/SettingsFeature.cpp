/*
 * Turns a level's settings data into the gear menu. ReadData puts the privacy address in the
 * level's parts; Build takes it from there, makes the icons under the game screen and wires them
 * to VibrationManager, SoundManager and SettingsHandler. Build only places and connects:
 * SettingsHandler hides, moves and fades the buttons once it starts.
 */
#include "game/ui/settings/SettingsFeature.h"

#include "engine/assets/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/UIFactory.h"
#include "game/features/GameData.h"
#include "game/ui/GameIcons.h"
#include "game/ui/SoundManager.h"
#include "game/ui/settings/SettingsHandler.h"
#include "game/ui/settings/UiHelper.h"
#include "game/ui/settings/VibrationManager.h"

namespace game {
namespace {

using engine::Color;
namespace ui = engine::ui;

constexpr engine::Vector2 kButton{110.0f, 110.0f};
// Drawn over the white haptics icon while haptics are off: the icon looks switched off.
constexpr Color kOffOverlay{0.36f, 0.39f, 0.46f, 1.0f};

// An icon that is a button, hidden until the menu unfolds it.
ui::Image* IconButton(const std::string& name, engine::Transform* parent, int sprite) {
  ui::Button* button = ui::UIFactory::CreateButton(name, parent, {}, kButton);
  auto* image = button->GetComponent<ui::Image>();
  image->SetSprite(ui::Sprites::Get(sprite));
  image->SetPreserveAspect(true);
  return image;
}

// The holder is what the menu moves and blocks, through its canvas group, while fades act on the
// images inside.
ui::RectTransform* Holder(const std::string& name, engine::Transform* parent) {
  ui::RectTransform* holder = ui::UIFactory::CreateElement(name, parent, {}, kButton);
  holder->gameObject()->AddComponent<ui::CanvasGroup>();
  return holder;
}

}  // namespace

void SettingsFeature::ReadData(const engine::DataReader& file, LevelDef& level, const GameData&) const {
  SettingsDef& def = level.parts.Add<SettingsDef>();
  engine::DataReader url = file["settings"]["privacyUrl"];
  def.privacyUrl = url.String(false);
  std::string why;
  // An empty address skips the check, so only a filled-in one can fail the data.
  if (!def.privacyUrl.empty() && !engine::Application::IsOpenableURL(def.privacyUrl, &why))
    url.Fail("the privacy button opens only plain http and https addresses: " + why);
}

void SettingsFeature::Build(LevelBuild& scene, const LevelDef& level) const {
  ui::RectTransform* screen = scene.gameScreen;
  if (!screen) return;
  const SettingsDef& def = level.parts.Get<SettingsDef>();

  // The gear's place; the buttons drop from it, drawn under it (earlier siblings).
  ui::RectTransform* menu = ui::UIFactory::CreateElement("Settings", screen, {}, kButton);
  // Both anchors sit at the screen's top-left corner, so the position counts 100 units right and
  // 90 down from there.
  menu->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  menu->SetAnchoredPosition({100.0f, -90.0f});

  ui::Image* privacy = IconButton("Privacy", menu, GameIcons::PrivacyShield);
  privacy->gameObject()->AddComponent<ui::CanvasGroup>();

  ui::RectTransform* haptics = Holder("Haptics", menu);
  ui::Image* vibro = IconButton("Haptics Toggle", haptics, GameIcons::Haptics);
  // The same sprite and size as the icon below it, so the tint covers just the icon's shape.
  ui::Image* overlay = ui::UIFactory::CreateImage("Off", vibro->transform(), {}, kButton, kOffOverlay,
                                                  ui::Sprites::Get(GameIcons::Haptics));
  overlay->SetPreserveAspect(true);
  // Hits on the icon land on the button's own image, not on the overlay above it.
  overlay->SetRaycastTarget(false);
  overlay->SetType(ui::Image::Type::Filled);
  overlay->SetFillMethod(ui::Image::FillMethod::Radial360);
  vibro->gameObject()->AddComponentWith<VibrationManager>([&](VibrationManager& v) {
    v.off.Reset(overlay);
    v.vibration.Reset(vibro->GetComponent<ui::Button>());
  });

  ui::RectTransform* sound = Holder("Sound", menu);
  ui::Image* speaker = IconButton("Sound Toggle", sound, GameIcons::SoundOn);
  speaker->gameObject()->AddComponentWith<SoundManager>([&](SoundManager& s) {
    s._source.Reset(speaker);
    s.sound.Reset(speaker->GetComponent<ui::Button>());
    // These look crossed but are not: SoundManager shows `on` while sound is off, so it takes the
    // SoundOff sprite.
    s.on = ui::Sprites::Get(GameIcons::SoundOff);
    s.off = ui::Sprites::Get(GameIcons::SoundOn);
  });

  // Made last so that it stays on top: a button added to the menu after it would be drawn over the
  // gear.
  ui::Image* gear = IconButton("Gear", menu, GameIcons::Gear);
  menu->gameObject()->AddComponentWith<SettingsHandler>([&](SettingsHandler& h) {
    h._url = def.privacyUrl;
    h.settingsRT.Reset(gear->rectTransform());
    // The button itself, not a holder: SettingsHandler looks for a Button on this very object to
    // attach the click.
    h.privacyRT.Reset(privacy->rectTransform());
    h.vibroRT.Reset(haptics);
    h.soundRT.Reset(sound);
    h.privacyImage.Reset(privacy);
    h.vibroImage.Reset(vibro);
    h.vibroImage1.Reset(overlay);
    h.soundImage1.Reset(speaker);
  });
}

void SettingsFeature::ResetProcessState() const { UiHelper::ResetProcessState(); }

}  // namespace game
