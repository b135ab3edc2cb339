/*
 * Puts a label on an overlay canvas shared by all floating texts, then hands it to three tweens
 * that pop, lift and fade it; the end of the fade destroys the object. An amount takes the same
 * path once its signed number and the coin tag are joined into one string. No pointer to the
 * canvas is kept here: each call looks it up by name in the active scene.
 */
#include "game/ui/FloatingAmount.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UITweens.h"
#include "game/ui/GameIcons.h"

namespace game {
namespace {

namespace ui = engine::ui;

constexpr const char* kLayerName = "Floating Amounts";
// Over the game screen and its panels.
constexpr int kLayerOrder = 50;

// The first text in a scene creates the canvas and later ones find it by name. A found object
// without a Canvas component is passed over and a new canvas is made.
ui::Canvas* Layer() {
  if (!engine::SceneManager::HasActiveScene()) return nullptr;
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  if (engine::GameObject* found = scene.Find(kLayerName))
    if (auto* canvas = found->GetComponent<ui::Canvas>()) return canvas;
  return ui::UIFactory::CreateCanvas(scene, kLayerName, ui::RenderMode::ScreenSpaceOverlay, kLayerOrder);
}

std::string AmountText(int delta) { return FloatingAmount::Text(delta) + " " + GameIcons::CoinTag(); }

}  // namespace

std::string FloatingAmount::Text(int delta) {
  // Widened to 64 bits before the sign is flipped, because the lowest int has no positive
  // counterpart in 32 bits. The three bytes are the minus sign in UTF-8.
  if (delta < 0) return "\xE2\x88\x92" + std::to_string(-static_cast<int64_t>(delta));
  if (delta > 0) return "+" + std::to_string(delta);
  return "0";
}

engine::Color FloatingAmount::ColourOf(int delta) {
  // Zero takes the gold branch.
  return delta < 0 ? engine::Color{1.0f, 0.36f, 0.3f, 1.0f} : engine::Color{1.0f, 0.84f, 0.25f, 1.0f};
}

engine::Vector2 FloatingAmount::ScreenOf(engine::Vector3 world) {
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vector3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f};
}

ui::RichTextLabel* FloatingAmount::Show(const std::string& text, engine::Color colour, engine::Vector2 screenPoint) {
  ui::Canvas* canvas = Layer();
  if (!canvas) return nullptr;
  ui::RichTextLabel* label =
      ui::UIFactory::CreateLabel("Floating " + text, canvas->transform(), {}, {600, 120}, text, kFontSize);
  label->SetRaycastTarget(false);
  label->SetFontStyle(ui::FontStyle::Bold);
  label->SetColor(colour);
  // A dark drop shadow keeps it legible over the sky, the board and the buttons alike.
  label->SetShadowColor({0.05f, 0.05f, 0.08f, 0.85f});
  label->SetShadowOffset({4.0f, -4.0f});
  engine::Transform* t = label->transform();
  // On an overlay canvas a world position is a screen point; the canvas's scale turns canvas
  // units into pixels.
  const float pixels = canvas->transform()->lossyScale().x;
  t->SetPosition({screenPoint.x, screenPoint.y, 0.0f});
  t->SetLocalScale(engine::Vector3::one() * 0.6f);
  engine::Tweens::Scale(t, 1.0f, 0.18f).SetEase(engine::Ease::OutBack);
  // The rise is in canvas units, the position in pixels: at a canvas scale of 0.5, 150 units
  // become 75 pixels.
  engine::Tweens::Move(t, {screenPoint.x, screenPoint.y + kRise * pixels, 0.0f}, kSeconds).SetEase(engine::Ease::OutCubic);
  engine::Ref<engine::GameObject> go(label->gameObject());
  // Waits 0.55 s, then fades for 0.45 s, so the label vanishes just as its 1 s rise ends.
  ui::UITweens::Fade(label, 0.0f, kSeconds * 0.45f)
      .SetDelay(kSeconds * 0.55f)
      .SetEase(engine::Ease::InQuad)
      .OnComplete([go] { engine::Destroy(go); });
  return label;
}

ui::RichTextLabel* FloatingAmount::ShowAmount(int delta, engine::Vector2 screenPoint) {
  return Show(AmountText(delta), ColourOf(delta), screenPoint);
}

void FloatingAmount::SetAmount(ui::RichTextLabel* label, int delta) {
  if (!label) return;
  label->SetText(AmountText(delta));
  engine::Color c = ColourOf(delta);
  // ColourOf returns full alpha; keeping the label's own stops a half-faded text from flashing
  // back to opaque.
  c.a = label->color().a;
  label->SetColor(c);
}

}  // namespace game
