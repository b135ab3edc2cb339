/*
 * Builds a small demo scene in code and runs it from one behaviour on the board object.
 * BuildShowcase creates the camera, light, cells, primitives and spark emitter, hands references
 * to the director, then adds the HUD and the soldier's panel. From then on the director works on
 * its own: timed routines, the merge button and taps on the board all end in Merge, which picks
 * the highlighted cell, raises the money and fires the sparks. Update only eases the colours
 * towards that choice and draws the rays. The director checks its references before using them, so
 * a missing piece drops its own effect and the rest goes on.
 */
#include "game/showcase/ShowcaseScene.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshots.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UITweens.h"
#include "game/ui/GameIcons.h"

namespace game {
namespace {

using namespace engine;

// The board's cell colours: the highlighted cell and every other one.
constexpr Color kCellHighlight{0.4607067f, 0.5191801f, 0.8207547f, 1.0f};
constexpr Color kCellIdle{0.7054557f, 0.7830189f, 0.7691794f, 1.0f};

// Scaling by the frame time keeps the speed independent of the frame rate: at 45 degrees a second
// a full turn takes 8 seconds. The turn is about the world's axes, so a tilted object would still
// spin upright.
class Spinner : public Behaviour {
 public:
  Vector3 degreesPerSecond{0, 45, 0};

 protected:
  void Update() override { transform()->Rotate(degreesPerSecond * Time::deltaTime(), Space::World); }
};

// Runs the show: moves the highlight over the board, bursts sparks as a merge would, draws the
// debug rays, and takes the screenshots.
class ShowcaseDirector : public Behaviour {
 public:
  // Filled row by row, so a cell's index is z * 3 + x, and index 4 is the middle of the board.
  std::vector<Ref<MeshRenderer>> cells;
  Ref<ParticleSystem> sparks;
  Ref<Transform> soldier;
  Ref<ui::RichTextLabel> money;  // punched at every merge

  // The next cell merges, as the buttons ask.
  void MergeNext() {
    _tapped = true;
    // The modulo wraps from the last cell to the first: with nine cells, 8 goes to 0. An empty
    // board uses a divisor of 1, because a modulo by zero is undefined.
    Merge((_highlighted + 1) % (cells.empty() ? 1 : cells.size()));
  }

 protected:
  // Both routines run side by side from the same moment, so the capture times in Moments line up
  // with the merges in Merges.
  void Start() override {
    Debug::SetDrawEnabled(true);
    StartRoutine(Moments());
    StartRoutine(Merges());
  }

  void Update() override {
    // A press on the UI is the UI's; one on the board merges there.
    if (Input::GetMouseButtonDown(0) && !ui::EventSystem::Current()->IsPointerOverGameObject())
      Tap(Input::pointerPosition());
    // The highlight glides to its cell the way the board's cells fade, a tenth a frame.
    float k = Mathf::Clamp01(Time::deltaTime() * 10.0f);
    // The step is a share of the remaining distance: a 16 ms frame covers about 16% of it. A frame
    // of 100 ms or longer is clamped to 1 and lands on the target instead of overshooting it.
    for (size_t i = 0; i < cells.size(); ++i) {
      MeshRenderer* cell = cells[i].get();
      if (!cell) continue;
      Color target = i == _highlighted ? kCellHighlight : kCellIdle;
      // The cells are all given the same tile material at build time, so showing different colours
      // relies on material() yielding one for this renderer alone.
      cell->material()->SetColor(Color::Lerp(cell->material()->color(), target, k));
    }
    if (Transform* s = soldier.get()) {
      // The two vectors of the developer tools' debug drawing, and their product.
      Vector3 v1 = Vector3(1, 0.5f, 0).normalized(), v2 = Vector3(0, 0.5f, 1).normalized();
      // The rays have to be drawn again each frame. They start half a unit above the capsule's
      // centre, and without a soldier none are drawn.
      Vector3 at = s->position() + Vector3::up() * 0.5f;
      Debug::DrawRay(at, v1, Color::red());
      Debug::DrawRay(at, v2, Color::blue());
      // Scale multiplies component by component, so this is no cross product. v1 is about (0.89,
      // 0.45, 0) and v2 about (0, 0.45, 0.89), which leaves (0, 0.2, 0); normalized and negated,
      // the magenta ray points straight down.
      Debug::DrawRay(at, -Vector3::Scale(v1, v2).normalized(), Color(1, 0, 1, 1));
    }
  }

  // The draw switch is static and outlives this scene, so it is turned off again for whatever is
  // loaded next.
  void OnDestroy() override { Debug::SetDrawEnabled(false); }

 private:
  // The waits add up to 0.25, 1.2 and 3.0 seconds. The second capture falls about 0.2 seconds
  // after the first automatic merge, while its sparks are in the air; changing the one-second wait
  // in Merges would move the burst away from it.
  Routine Moments() {
    co_await WaitSeconds{0.25f};
    Screenshots::Capture("showcase_start");
    co_await WaitSeconds{0.95f};
    Screenshots::Capture("showcase_burst");
    co_await WaitSeconds{1.8f};
    Screenshots::Capture("showcase_later");
  }

  // A step of 4 shares no factor with 9, so the automatic merges visit each cell before repeating:
  // from 4 they go to 8, 3, 7, 2, 6, 1, 5, 0 and back to 4.
  Routine Merges() {
    for (;;) {
      co_await WaitSeconds{1.0f};
      // _tapped is never cleared, so the loop keeps waking once a second but merges nothing more.
      if (_tapped) continue;  // once someone taps, the board is theirs
      Merge((_highlighted + 4) % (cells.empty() ? 1 : cells.size()));
    }
  }

  // The common end of the button, the tap and the timer. The highlight and the money change even
  // when the sparks or the cell are missing; only the burst needs both.
  void Merge(size_t cellIndex) {
    _highlighted = cellIndex;
    if (ui::RichTextLabel* m = money.get()) {
      _money += 25;
      m->SetText("<sprite=4> " + std::to_string(_money));
      // Merges can come faster than the 0.4 second punch lasts. The old punch is ended first, so
      // that two of them do not drive the label's scale at once.
      Tweens::Kill(m->transform(), true);
      Tweens::PunchScale(m->transform(), Vector3::one() * 0.25f, 0.4f, 8);
    }
    ParticleSystem* p = sparks.get();
    MeshRenderer* cell = cellIndex < cells.size() ? cells[cellIndex].get() : nullptr;
    if (!p || !cell) return;
    // One emitter serves the whole board, so it is moved to the merged cell, a little above its
    // centre, before each burst.
    p->transform()->SetPosition(cell->transform()->position() + Vector3(0, 0.3f, 0));
    // Stopping first lets Play begin a new burst even if the last one has not run out its half
    // second.
    p->Stop();
    p->Play();
  }

  // A tap on a cell merges there: the pointer's ray from the camera meets the board's top.
  void Tap(Vector2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Ray ray = cam->ScreenPointToRay(Vector3(screen));
    float enter = 0.0f;
    // The plane lies at the top face of the cells, whose centres are at 0.075 and whose height is
    // 0.15. Testing against the ground instead would shift the hit point, since the camera looks
    // down at a slant.
    if (!Plane(Vector3::up(), {0, 0.15f, 0}).Raycast(ray, enter)) return;
    Vector3 hit = ray.GetPoint(enter);
    for (size_t i = 0; i < cells.size(); ++i) {
      MeshRenderer* cell = cells[i].get();
      if (!cell) continue;
      Vector3 d = hit - cell->transform()->position();
      // Cells are 0.95 wide and 1.05 apart, so a half-width of 0.5 accepts a margin of 0.025
      // around each tile and leaves a strip of 0.05 between neighbours where a tap does nothing.
      // The areas cannot overlap, so the first match is the only one.
      if (std::fabs(d.x) <= 0.5f && std::fabs(d.z) <= 0.5f) {
        _tapped = true;
        Merge(i);
        // The capture runs as a routine of its own, so the tap is handled at once and the picture
        // shows the sparks 0.2 seconds later.
        StartRoutine(CaptureTap());
        return;
      }
    }
  }

  Routine CaptureTap() {
    co_await WaitSeconds{0.2f};
    Screenshots::Capture("showcase_tap");
  }

  size_t _highlighted = 4;
  // Must agree with the "1250" that BuildHud writes into the label, as the label is not refreshed
  // until the first merge adds 25 and shows 1275.
  int _money = 1250;
  bool _tapped = false;
};

std::shared_ptr<Material> Coloured(Color c, float gloss = 0.4f) {
  auto m = std::make_shared<Material>();
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// Takes the material ready-made, which lets the cells share one and the glass sphere bring its own
// blend settings.
GameObject* Primitive(PrimitiveType type, const char* name, Vector3 at, Vector3 scale, std::shared_ptr<Material> m) {
  GameObject* go = CreatePrimitive(type, name);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(scale);
  go->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
  return go;
}

// The screen canvas (1080 x 1920 reference units): a top bar with the money, a hint typed
// over and over, every sprite in one rich-text line, and three buttons along the bottom.
ui::RectTransform* RectOf(Component* c) { return c->gameObject()->transformAs<ui::RectTransform>(); }

// Fills in director.money and binds the buttons to the director, so the director has to exist
// before the HUD is built.
void BuildHud(Scene& scene, ShowcaseDirector& director) {
  using ui::Button, ui::Canvas, ui::RichTextLabel, ui::Sprites, ui::UIFactory;
  Canvas* hud = UIFactory::CreateCanvas(scene, "HUD");
  Transform* root = hud->transform();

  ui::Image* bar = UIFactory::CreateImage("Top Bar", root, {}, {0, 150}, Color(0.08f, 0.10f, 0.16f, 0.78f));
  // Anchored to both top corners, the bar takes the canvas's full width, and its size of 0 across
  // adds nothing to that. The pivot on the top edge makes the 150 units hang down from it.
  bar->rectTransform()->SetAnchors({0, 1}, {1, 1});
  bar->rectTransform()->SetPivot({0.5f, 1});
  bar->rectTransform()->SetAnchoredPosition({0, 0});
  RichTextLabel* money = UIFactory::CreateLabel("Money", bar->transform(), {-300, -75}, {380, 100}, "<sprite=4> 1250",
                                                64.0f);
  money->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  director.money = money;
  Button* gear = UIFactory::CreateButton("Settings", bar->transform(), {420, -75}, {110, 110}, {}, Color::white());
  RectOf(gear)->SetAnchors({0.5f, 1}, {0.5f, 1});
  gear->GetComponent<ui::Image>()->SetSprite(Sprites::Get(game::GameIcons::Gear));

  RichTextLabel* hint = UIFactory::CreateLabel("Hint", root, {0, -230}, {1000, 90}, {}, 52.0f);
  hint->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  ui::UITweens::Typewriter(hint, "Merge two equal pieces to make a <color=#FFD23F>better</color> one!", 2.5f)
      .SetLoops(-1, LoopType::Restart);

  std::string all;
  // The tags are numbered from 0 to Count - 1, so an icon added to GameIcons shows up here without
  // a change.
  for (int i = 0; i < game::GameIcons::Count; ++i) all += "<sprite=" + std::to_string(i) + ">";
  RichTextLabel* icons = UIFactory::CreateLabel("Every Sprite", root, {0, -330}, {1000, 90}, all, 60.0f);
  icons->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});

  struct ButtonDef {
    const char* name;
    const char* label;
    Color color;
    float x;
  };
  // The centres are 340 apart and the buttons 300 wide, which leaves gaps of 40 and a margin of 50
  // at each side of the 1080 units.
  const std::array<ButtonDef, 3> buttons = {{
      {"Merge", "<sprite=4> Merge", Color(0.30f, 0.69f, 0.31f), -340},
      {"Shadows", "Shadows", Color(0.25f, 0.52f, 0.96f), 0},
      {"Rays", "Rays", Color(0.96f, 0.45f, 0.25f), 340},
  }};
  for (const ButtonDef& b : buttons) {
    Button* button = UIFactory::CreateButton(b.name, root, {b.x, 130}, {300, 140}, b.label, b.color);
    RectOf(button)->SetAnchors({0.5f, 0}, {0.5f, 0});
    ui::Image* face = button->GetComponent<ui::Image>();
    face->SetSprite(Sprites::Get(Sprites::kRounded));
    face->SetType(ui::Image::Type::Sliced);
    if (auto* text = button->GetComponentInChildren<RichTextLabel>()) text->SetFontSize(54.0f);
  }
  // The buttons are looked up by the names in the table above; a name changed there has to be
  // changed in these lookups too.
  root->Find("Merge")->GetComponent<Button>()->onClick.AddListener(&director, &ShowcaseDirector::MergeNext);
  root->Find("Shadows")->GetComponent<Button>()->onClick.AddListener(&director, [] {
    // The present state is read at each press, not remembered here, so the button stays right if
    // something else changes the setting.
    bool on = QualitySettings::shadows() != ShadowQuality::Disable;
    QualitySettings::SetShadows(on ? ShadowQuality::Disable : ShadowQuality::All);
  });
  root->Find("Rays")->GetComponent<Button>()->onClick.AddListener(&director, [] { Debug::SetDrawEnabled(!Debug::drawEnabled()); });
  // The merge button breathes, to show a looping scale.
  Tweens::Scale(root->Find("Merge"), 1.06f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

// The soldier's panel, lying flat on the ground in front of it: a hit-point bar that drains and
// fills, and the four numbers with their icons.
void BuildSoldierPanel(Scene& scene, Transform& soldier) {
  using ui::Canvas, ui::RenderMode, ui::Sprites, ui::UIFactory;
  Canvas* panel = UIFactory::CreateCanvas(scene, "Soldier Panel", RenderMode::WorldSpace);
  // Canvas units become world units through the scale of 0.0065: 300 by 110 is about 1.95 by 0.72
  // on the ground.
  panel->rectTransform()->SetSizeDelta({300, 110});
  panel->transform()->SetLocalScale(Vector3::one() * 0.0065f);
  // The soldier's centre is at height 1, so the offset of -0.97 puts the panel 0.03 above the
  // ground, enough to keep the two surfaces from flickering through each other. The position is
  // read once; the panel would not follow a moving soldier.
  panel->transform()->SetPositionAndRotation(soldier.position() + Vector3(0, -0.97f, -1.15f), Quaternion::Euler(90, 0, 0));
  ui::Image* back = UIFactory::CreateImage("Back", panel->transform(), {}, {300, 110}, Color(0.1f, 0.1f, 0.12f, 0.85f),
                                       Sprites::Get(Sprites::kRounded));
  back->SetType(ui::Image::Type::Sliced);
  back->SetPixelsPerUnitMultiplier(3.0f);
  ui::Image* hp = UIFactory::CreateImage("HP", panel->transform(), {0, 24}, {270, 30}, Color(0.3f, 0.85f, 0.3f));
  hp->SetType(ui::Image::Type::Filled);
  hp->SetFillMethod(ui::Image::FillMethod::Horizontal);
  // One tween drives both the fill and the colour, so they cannot drift apart. At the low end,
  // 0.15, the colour is about (0.81, 0.30, 0.22), nearly the full red.
  Tweens::ToFloat(hp, [hp] { return hp->fillAmount(); }, [hp](float f) {
    hp->SetFillAmount(f);
    hp->SetColor(Color::Lerp(Color(0.9f, 0.2f, 0.2f), Color(0.3f, 0.85f, 0.3f), f));
  }, 0.15f, 2.5f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
  UIFactory::CreateLabel("Numbers", panel->transform(), {0, -24}, {290, 50},
                         "<sprite=0>12 <sprite=1>80 <sprite=2>25% <sprite=3>8", 34.0f);
}

}  // namespace

// The director is added before the objects it refers to and is given them as they are made; the
// HUD and panel come last because they need the director and the soldier.
void BuildShowcase(engine::Scene& scene) {
  GameObject* camGo = scene.CreateGameObject("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->fieldOfView = 55.0f;
  camGo->transform()->SetPosition({0, 9.5f, -8.5f});
  camGo->transform()->LookAt({0, 0, 0.6f});

  GameObject* sun = scene.CreateGameObject("Directional Light");
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.05f;
  sun->transform()->SetEulerAngles({52, -35, 0});
  RenderSettings::Reset();

  // The ground only receives shadows: the light's box then fits the things standing on it.
  GameObject* ground = Primitive(PrimitiveType::Plane, "Ground", {0, 0, 4}, {2.0f, 1, 2.4f}, Coloured({0.50f, 0.60f, 0.44f}, 0.1f));
  ground->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

  // The board: three by three cells, each tile with a material of its own.
  GameObject* board = scene.CreateGameObject("Board");
  auto* director = board->AddComponent<ShowcaseDirector>();
  auto tile = Coloured(kCellIdle, 0.3f);
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x) {
      // The columns stand at x -1.05, 0 and 1.05, the rows at z -2.2, -1.15 and -0.1. Half the
      // height of 0.15 as y rests the cells on the ground; changing it means moving the plane in
      // Tap as well.
      GameObject* cell = Primitive(PrimitiveType::Cube, "Cell", {static_cast<float>(x - 1) * 1.05f, 0.075f,
                                                                 static_cast<float>(z) * 1.05f - 2.2f},
                                   {0.95f, 0.15f, 0.95f}, tile);
      cell->transform()->SetParent(board->transform());
      director->cells.emplace_back(cell->GetComponent<MeshRenderer>());
    }

  // A row of primitives behind the board.
  GameObject* cube = Primitive(PrimitiveType::Cube, "Cube", {-1.9f, 0.5f, 2.3f}, Vector3::one() * 0.9f,
                               Coloured({0.86f, 0.24f, 0.22f}));
  cube->AddComponent<Spinner>();
  Primitive(PrimitiveType::Sphere, "Sphere", {-0.65f, 0.5f, 2.3f}, Vector3::one(), Coloured({0.96f, 0.62f, 0.18f}, 0.8f));
  GameObject* soldier = Primitive(PrimitiveType::Capsule, "Soldier", {0.65f, 1.0f, 2.3f}, Vector3::one(),
                                  Coloured({0.26f, 0.45f, 0.85f}, 0.5f));
  Primitive(PrimitiveType::Cylinder, "Cylinder", {1.9f, 0.6f, 2.3f}, {0.8f, 0.6f, 0.8f}, Coloured({0.95f, 0.85f, 0.3f}));
  director->soldier = soldier->transform();

  // A see-through sphere in front, blended over whatever is behind it.
  auto glass = std::make_shared<Material>();
  glass->SetColor({0.35f, 0.85f, 0.95f, 0.45f});
  glass->SetFloat("_Glossiness", 0.9f);
  glass->SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
  glass->SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
  // With depth writing off, the sphere does not hide transparent things drawn after it. Its alpha
  // of 0.45 mixes 45% of its own colour with 55% of what is already drawn.
  glass->SetInt("_ZWrite", 0);
  glass->EnableKeyword("_ALPHABLEND_ON");
  glass->SetRenderQueue(RenderQueue::Transparent);
  GameObject* bubble = Primitive(PrimitiveType::Sphere, "Glass", {1.9f, 0.75f, -0.9f}, Vector3::one() * 0.9f, glass);
  bubble->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

  // The sparks of a merge: one burst up and out, falling and fading.
  GameObject* fx = scene.CreateGameObject("Merge Sparks");
  // Turning by -90 degrees about x points the emitter's forward axis straight up, so the
  // hemisphere opens away from the board.
  fx->transform()->SetEulerAngles({-90, 0, 0});
  auto* sparks = fx->AddComponent<ParticleSystem>();
  // Nothing is emitted until Merge calls Play; otherwise a burst would go off at the origin when
  // the scene starts.
  sparks->playOnAwake = false;
  sparks->duration = 0.5f;
  sparks->bursts = {{0.0f, 70}};
  sparks->shape = ParticleShape::Hemisphere;
  sparks->shapeRadius = 0.3f;
  sparks->startSpeed = FloatRange(2.0f, 4.5f);
  sparks->startLifetime = FloatRange(0.5f, 1.0f);
  sparks->startSize = FloatRange(0.12f, 0.3f);
  sparks->startColor = Color(1.0f, 0.92f, 0.45f);
  sparks->startColor2 = Color(1.0f, 0.55f, 0.2f);
  sparks->gravityModifier = 0.8f;
  sparks->sizeOverLifetimeEnd = 0.3f;
  // The alpha stays full for the first 60% of a spark's life and then falls to zero, so a spark
  // that lives one second fades during its last 0.4 seconds.
  sparks->colorOverLifetime = Gradient({{Color::white(), 0.0f}, {Color(1, 0.8f, 0.6f), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
  director->sparks = sparks;

  BuildHud(scene, *director);
  BuildSoldierPanel(scene, *soldier->transform());
}

}  // namespace game
