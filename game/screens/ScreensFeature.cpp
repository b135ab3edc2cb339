/*
 * Builds the start, lose and win screens beside the game screen and gives the game screen its
 * sliding overlay. Each builder creates a backdrop, hangs the texts and button under it, then adds
 * the state component that receives references to them. The backdrop's object carries that state,
 * so hiding it hides the whole screen. The overlay is put together from whatever children the game
 * screen has at that moment, so elements must be added to it earlier.
 */
#include "game/screens/ScreensFeature.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/levels/SceneProgression.h"
#include "game/combat/EnemySpawner.h"
#include "game/screens/OrderedEnabled.h"
#include "game/screens/UIFinishState.h"
#include "game/screens/UIGameState.h"
#include "game/screens/UILoseState.h"
#include "game/screens/UIStartState.h"
#include "game/ui/GameSounds.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;
namespace ui = engine::ui;

constexpr Color kShade{0.04f, 0.05f, 0.09f, 0.0f};  // the finish screens fade it in
constexpr Color kStartShade{0.05f, 0.08f, 0.14f, 0.55f};
constexpr Color kGo{0.25f, 0.72f, 0.36f, 1.0f};
constexpr Color kRetry{0.86f, 0.42f, 0.2f, 1.0f};
constexpr Color kPanel{0.12f, 0.14f, 0.2f, 0.92f};
constexpr Color kGold{1.0f, 0.83f, 0.3f, 1.0f};
constexpr Color kRed{0.95f, 0.35f, 0.3f, 1.0f};

// The zero size is a placeholder: Stretch then makes the image fill its parent.
ui::Image* Backdrop(const char* name, engine::Transform* canvas, Color colour) {
  ui::Image* bg = ui::UIFactory::CreateImage(name, canvas, {}, {0, 0}, colour);
  bg->rectTransform()->Stretch();
  return bg;
}

// The label is 20 units smaller than the button each way, which leaves a margin of 10 on every
// side.
ui::Button* BigButton(const char* name, engine::Transform* parent, Vector2 at, const std::string& label, Color colour) {
  ui::Button* b = ui::UIFactory::CreateButton(name, parent, at, {560, 200}, {}, colour);
  if (auto* img = b->gameObject()->GetComponent<ui::Image>()) {
    // Sliced drawing keeps the sprite's rounded corners in proportion on a button this wide.
    img->SetSprite(ui::Sprites::Get(ui::Sprites::kRounded));
    img->SetType(ui::Image::Type::Sliced);
  }
  ui::RichTextLabel* text = ui::UIFactory::CreateLabel("Label", b->transform(), {}, {540, 180}, label, 84.0f);
  // The text lies over the button, so it is taken out of raycasts and taps reach the button
  // itself.
  text->SetRaycastTarget(false);
  return b;
}

// The screen's own sound, on the screen's object: heard as it shows, stopped as it hides.
engine::AudioSource* Sound(ui::Image* screen, const char* clip) {
  return screen->gameObject()->AddComponentWith<engine::AudioSource>([clip](engine::AudioSource& a) { a.SetClip(clip); });
}

// The box is 1.4 times the font size high, so size 150 gives 210 units. The label starts empty:
// the start screen fills its titles here, while the lose and win titles are handed to their
// states.
ui::RichTextLabel* Title(const char* name, engine::Transform* parent, Vector2 at, float size, Color colour) {
  ui::RichTextLabel* l = ui::UIFactory::CreateLabel(name, parent, at, {1000, size * 1.4f}, {}, size);
  l->SetColor(colour);
  l->SetRaycastTarget(false);
  return l;
}

void BuildStart(engine::Transform* canvas) {
  ui::Image* bg = Backdrop("Start Screen", canvas, kStartShade);
  ui::RichTextLabel* level = Title("Level", bg->transform(), {0, 720}, 120.0f, Color::white());
  // The number is read once, while the scene is built.
  level->SetText("Level " + std::to_string(Template::SceneProgression::TotalFinishedScenes()));
  Title("Hint", bg->transform(), {0, 590}, 52.0f, {0.85f, 0.9f, 1.0f, 1.0f})
      ->SetText("Merge pieces, arm your soldiers");
  ui::Button* start = BigButton("Start", bg->transform(), {0, -420}, "START", kGo);
  bg->gameObject()->AddComponentWith<UIStartState>([&](UIStartState& s) {
    s.SetState(Template::EUIState::Start);
    s.bg = bg;
    s.startGame = start;
  });
}

// Each element drawn on the game screen (a graphic of its own: the counter, the buttons, the sell
// area; not a holder such as the finger's cursor, which follows the pointer) slides off the edge
// it is anchored to: those at the left or right edge sideways, the others up or down.
void BuildOverlay(ui::RectTransform* screen) {
  // Collected in child order, which is the order the game screen's state receives them in.
  std::vector<engine::Ref<OrderedEnabled>> elements;
  for (int i = 0; i < screen->childCount(); ++i) {
    auto* rect = dynamic_cast<ui::RectTransform*>(screen->GetChild(i));
    // Only direct children are looked at; whatever lies deeper moves along with its parent.
    if (!rect || !rect->gameObject()->GetComponent<ui::Graphic>()) continue;
    const float ax = rect->anchorMin().x;
    // Sideways needs both horizontal anchors on the same edge. An element stretched from 0 to 1
    // has differing anchors and moves vertically, and one in a corner counts as sideways.
    const bool sideways = ax == rect->anchorMax().x && (ax == 0.0f || ax == 1.0f);
    elements.emplace_back(rect->gameObject()->AddComponentWith<OrderedEnabled>([&](OrderedEnabled& e) {
      // The factors mirror one coordinate through the anchor and keep the other. Anchored to the
      // right edge at (-150, -120), an element hides at (150, -120); anchored to the bottom centre
      // at (0, 120), it hides at (0, -120).
      e.X = sideways ? -1 : 1;
      e.Y = sideways ? 1 : -1;
    }));
  }
  screen->gameObject()->AddComponentWith<UIGameState>([&](UIGameState& s) {
    s.SetState(Template::EUIState::Game);
    s._orderedEnableds = std::move(elements);
  });
}

// The backdrop starts fully transparent, so its shade shows only once the state fades it in.
void BuildLose(engine::Transform* canvas) {
  ui::Image* bg = Backdrop("Lose Screen", canvas, kShade);
  ui::RichTextLabel* level = Title("Level", bg->transform(), {0, 420}, 110.0f, Color::white());
  ui::RichTextLabel* failed = Title("Failed", bg->transform(), {0, 260}, 150.0f, kRed);
  ui::Button* restart = BigButton("Restart", bg->transform(), {0, -380}, "RESTART", kRetry);
  engine::AudioSource* sound = Sound(bg, "lose");
  bg->gameObject()->AddComponentWith<UILoseState>([&](UILoseState& s) {
    s.SetState(Template::EUIState::Lose);
    s.bg = bg;
    s.sound = sound;
    s.restart = restart;
    s.level = level;
    s.failed = failed;
  });
}

void BuildWin(engine::Transform* canvas) {
  ui::Image* bg = Backdrop("Win Screen", canvas, kShade);
  ui::RichTextLabel* level = Title("Level", bg->transform(), {0, 480}, 110.0f, Color::white());
  ui::RichTextLabel* completed = Title("Completed", bg->transform(), {0, 320}, 150.0f, kGold);
  ui::Image* earned = ui::UIFactory::CreateImage("Earned", bg->transform(), {0, 20}, {620, 200}, kPanel,
                                                 ui::Sprites::Get(ui::Sprites::kRounded));
  earned->SetType(ui::Image::Type::Sliced);
  // A child of the panel rather than of the backdrop, so the amount follows when the panel is
  // moved or scaled.
  ui::RichTextLabel* amount = Title("Amount", earned->transform(), {}, 96.0f, kGold);
  ui::Button* claim = BigButton("Claim", bg->transform(), {0, -380}, "CLAIM", kGo);
  engine::AudioSource* sound = Sound(bg, "win");
  bg->gameObject()->AddComponentWith<UIFinishState>([&](UIFinishState& s) {
    s.SetState(Template::EUIState::Win);
    s.bg = bg;
    s.sound = sound;
    s.claim = claim;
    s.level = level;
    s.completed = completed;
    // The state gets the panel's transform, not its image, and the amount label separately.
    s.earned = earned->transform();
    s.amount = amount;
  });
}

}  // namespace

void ScreensFeature::RegisterContent() const {
  // These names must match the clips BuildLose and BuildWin give their audio sources.
  for (const char* clip : {"win", "lose"}) GameSounds::Register(clip);
}

// Does nothing in a level without a game screen, since the canvas is found through it. The reward
// source is a function rather than a number, so the win screen gets the amount as it stands when
// it asks, not as it was at build time.
void ScreensFeature::Build(LevelBuild& scene, const LevelDef&) const {
  if (!scene.gameScreen) return;
  engine::Transform* canvas = scene.gameScreen->parent();
  // The win screen counts up the reward the fight records.
  UIFinishState::RewardSource() = [] { return EnemySpawner::Amount(); };
  BuildOverlay(scene.gameScreen);
  BuildStart(canvas);
  BuildLose(canvas);
  BuildWin(canvas);
}

// The reward source is static and outlives the scene, so resetting is left to the class that holds
// it.
void ScreensFeature::ResetProcessState() const { UIFinishState::ResetProcessState(); }

}  // namespace game
