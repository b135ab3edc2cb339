#include "game/tutorial/feature/TutorialFeature.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/UIFactory.h"
#include "game/board/SpawnButton.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/GameIcons.h"

namespace game {
namespace {

using engine::Color;
namespace ui = engine::ui;

// A reference pose of the hand: only its scale and rotation are read.
ui::RectTransform* Pose(const char* name, engine::Transform* parent, float scale, float angle) {
  ui::RectTransform* pose = ui::UIFactory::CreateElement(name, parent);
  pose->SetLocalScale(engine::Vector3::one() * scale);
  pose->SetLocalEulerAngles({0, 0, angle});
  pose->gameObject()->SetActive(false);
  return pose;
}

}  // namespace

void TutorialFeature::Build(LevelBuild& build, const LevelDef&) const {
  ui::RectTransform* screen = build.gameScreen;
  engine::Transform* canvas = screen ? screen->parent() : nullptr;
  if (!canvas) return;

  // Last child of the canvas: drawn over every screen. Nothing in it takes a tap, so the player
  // taps the buy button and drags pieces through the dimmer.
  ui::RectTransform* overlay = ui::UIFactory::CreateElement("Tutorial", canvas);
  overlay->Stretch();
  ui::Image* dimmer = ui::UIFactory::CreateImage("Back", overlay, {}, {}, {0, 0, 0, 0});
  dimmer->rectTransform()->Stretch();
  dimmer->SetRaycastTarget(false);

  ui::RectTransform* poses = ui::UIFactory::CreateElement("Poses", overlay);
  ui::RectTransform* lifted = Pose("Lifted", poses, 1.0f, 0.0f);
  ui::RectTransform* pressed = Pose("Pressed", poses, 0.82f, 12.0f);
  ui::RectTransform* dragging = Pose("Dragging", poses, 1.0f, 20.0f);

  // The fingertip is the pivot: at (0.42, 1) of the icon.
  ui::Image* hand = ui::UIFactory::CreateImage("Hand", overlay, {}, {170, 170}, Color::white(),
                                               ui::Sprites::Get(GameIcons::PointingHand));
  hand->SetRaycastTarget(false);
  hand->SetPreserveAspect(true);
  hand->rectTransform()->SetPivot({0.42f, 1.0f});
  // The pressing hand: a second, smaller hand image whose fingertip is the moving hand's, shown
  // while the finger is down (tapping, and at the start and end of a drag).
  ui::Image* pressing = ui::UIFactory::CreateImage("Pressing", hand->transform(), {}, {150, 150}, Color::white(),
                                                   ui::Sprites::Get(GameIcons::PointingHand));
  pressing->SetRaycastTarget(false);
  pressing->SetPreserveAspect(true);
  pressing->rectTransform()->SetAnchors({0.42f, 1.0f}, {0.42f, 1.0f});
  pressing->rectTransform()->SetPivot({0.42f, 1.0f});
  pressing->rectTransform()->SetAnchoredPosition({0, 0});

  // The tap hint points at the first buy button, where it rests once the screen has slid in.
  std::vector<SpawnButton*> buttons = build.scene.FindObjectsOfType<SpawnButton>(true);
  SpawnButton* target = buttons.empty() ? nullptr : buttons.front();

  overlay->gameObject()->AddComponentWith<Tutorial>([&](Tutorial& t) {
    t.back.Reset(dimmer);
    t.positions = {engine::Ref<ui::RectTransform>(lifted), engine::Ref<ui::RectTransform>(pressed),
                   engine::Ref<ui::RectTransform>(dragging)};
    t.hand.Reset(hand->rectTransform());
    t.hand1.Reset(pressing->rectTransform());
    if (target) t.tapTarget.Reset(static_cast<ui::RectTransform*>(target->transform()));
  });
}

void TutorialFeature::ResetProcessState() const { Tutorial::ResetProcessState(); }

}  // namespace game
