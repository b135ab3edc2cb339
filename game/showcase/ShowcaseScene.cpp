#include "game/showcase/ShowcaseScene.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshots.h"
#include "engine/time/Time.h"

namespace game {
namespace {

using namespace engine;

// The board's cell colours: the highlighted cell and every other one.
constexpr Color kCellHighlight{0.4607067f, 0.5191801f, 0.8207547f, 1.0f};
constexpr Color kCellIdle{0.7054557f, 0.7830189f, 0.7691794f, 1.0f};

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
  std::vector<Ref<MeshRenderer>> cells;
  Ref<ParticleSystem> sparks;
  Ref<Transform> soldier;

 protected:
  void Start() override {
    Debug::SetDrawEnabled(true);
    StartRoutine(Moments());
    StartRoutine(Merges());
  }

  void Update() override {
    if (Input::GetMouseButtonDown(0)) Tap(Input::pointerPosition());
    // The highlight glides to its cell the way the board's cells fade, a tenth a frame.
    float k = Mathf::Clamp01(Time::deltaTime() * 10.0f);
    for (size_t i = 0; i < cells.size(); ++i) {
      MeshRenderer* cell = cells[i].get();
      if (!cell) continue;
      Color target = i == _highlighted ? kCellHighlight : kCellIdle;
      cell->material()->SetColor(Color::Lerp(cell->material()->color(), target, k));
    }
    if (Transform* s = soldier.get()) {
      // The two vectors of the developer tools' debug drawing, and their product.
      Vector3 v1 = Vector3(1, 0.5f, 0).normalized(), v2 = Vector3(0, 0.5f, 1).normalized();
      Vector3 at = s->position() + Vector3::up();
      Debug::DrawRay(at, v1, Color::red());
      Debug::DrawRay(at, v2, Color::blue());
      Debug::DrawRay(at, -Vector3::Scale(v1, v2).normalized(), Color(1, 0, 1, 1));
    }
  }

  void LateUpdate() override { SubmitStandIns(); }
  void OnDestroy() override { Debug::SetDrawEnabled(false); }

 private:
  Routine Moments() {
    co_await WaitSeconds{0.25f};
    Screenshots::Capture("showcase_start");
    co_await WaitSeconds{0.95f};
    Screenshots::Capture("showcase_burst");
    co_await WaitSeconds{1.8f};
    Screenshots::Capture("showcase_later");
  }

  Routine Merges() {
    for (;;) {
      co_await WaitSeconds{1.0f};
      if (_tapped) continue;  // once someone taps, the board is theirs
      Merge((_highlighted + 4) % (cells.empty() ? 1 : cells.size()));
    }
  }

  void Merge(size_t cellIndex) {
    _highlighted = cellIndex;
    ParticleSystem* p = sparks.get();
    MeshRenderer* cell = cellIndex < cells.size() ? cells[cellIndex].get() : nullptr;
    if (!p || !cell) return;
    p->transform()->SetPosition(cell->transform()->position() + Vector3(0, 0.3f, 0));
    p->Stop();
    p->Play();
  }

  // A tap on a cell merges there: the pointer's ray from the camera meets the board's top.
  void Tap(Vector2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Ray ray = cam->ScreenPointToRay(Vector3(screen));
    float enter = 0.0f;
    if (!Plane(Vector3::up(), {0, 0.15f, 0}).Raycast(ray, enter)) return;
    Vector3 hit = ray.GetPoint(enter);
    for (size_t i = 0; i < cells.size(); ++i) {
      MeshRenderer* cell = cells[i].get();
      if (!cell) continue;
      Vector3 d = hit - cell->transform()->position();
      if (std::fabs(d.x) <= 0.5f && std::fabs(d.z) <= 0.5f) {
        _tapped = true;
        Merge(i);
        StartRoutine(CaptureTap());
        return;
      }
    }
  }

  Routine CaptureTap() {
    co_await WaitSeconds{0.2f};
    Screenshots::Capture("showcase_tap");
  }

  // Stand-ins for the UI until its canvases land: a screen bar with three buttons, and a
  // panel lying flat beside the soldier with a hit-point bar. They show the 2D seam at work.
  void SubmitStandIns() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    DrawList2D screen;
    screen.AddRect(Rect(0, h - h * 0.08f, w, h * 0.08f), Color(0.08f, 0.10f, 0.16f, 0.75f));
    screen.AddRect(Rect(w * 0.04f, h - h * 0.06f, w * 0.3f, h * 0.04f), Color(0.95f, 0.78f, 0.2f, 1.0f));
    const float bw = w * 0.26f, bh = h * 0.07f, gap = (w - 3 * bw) / 4;
    const std::array<Color, 3> buttons = {Color(0.30f, 0.69f, 0.31f), Color(0.25f, 0.52f, 0.96f),
                                          Color(0.96f, 0.45f, 0.25f)};
    for (int i = 0; i < 3; ++i)
      screen.AddRect(Rect(gap + static_cast<float>(i) * (bw + gap), h * 0.03f, bw, bh), buttons[static_cast<size_t>(i)]);
    Draw2DQueue::Submit(std::move(screen));

    if (Transform* s = soldier.get()) {
      DrawList2D panel;
      panel.worldSpace = true;
      panel.localToWorld = Matrix4x4::TRS(s->position() + Vector3(0, 0.02f, -1.1f), Quaternion::Euler(90, 0, 0), Vector3::one());
      panel.AddRect(Rect(-0.6f, -0.18f, 1.2f, 0.36f), Color(0.1f, 0.1f, 0.12f, 0.8f));
      float hp = 0.5f + 0.5f * std::cos(Time::time() * 0.8f);
      panel.AddRect(Rect(-0.55f, -0.12f, 1.1f * hp, 0.24f), Color::Lerp(Color(0.9f, 0.2f, 0.2f), Color(0.3f, 0.85f, 0.3f), hp));
      Draw2DQueue::Submit(std::move(panel));
    }
  }

  size_t _highlighted = 4;
  bool _tapped = false;
};

std::shared_ptr<Material> Coloured(Color c, float gloss = 0.4f) {
  auto m = std::make_shared<Material>();
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

GameObject* Primitive(PrimitiveType type, const char* name, Vector3 at, Vector3 scale, std::shared_ptr<Material> m) {
  GameObject* go = CreatePrimitive(type, name);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(scale);
  go->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
  return go;
}

}  // namespace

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
      GameObject* cell = Primitive(PrimitiveType::Cube, "Cell", {static_cast<float>(x - 1) * 1.05f, 0.075f,
                                                                 static_cast<float>(z) * 1.05f - 2.2f},
                                   {0.95f, 0.15f, 0.95f}, tile);
      cell->transform()->SetParent(board->transform());
      director->cells.emplace_back(cell->GetComponent<MeshRenderer>());
    }

  // A row of primitives behind the board.
  GameObject* cube = Primitive(PrimitiveType::Cube, "Cube", {-1.9f, 0.5f, 1.6f}, Vector3::one() * 0.9f,
                               Coloured({0.86f, 0.24f, 0.22f}));
  cube->AddComponent<Spinner>();
  Primitive(PrimitiveType::Sphere, "Sphere", {-0.65f, 0.5f, 1.6f}, Vector3::one(), Coloured({0.96f, 0.62f, 0.18f}, 0.8f));
  GameObject* soldier = Primitive(PrimitiveType::Capsule, "Soldier", {0.65f, 1.0f, 1.6f}, Vector3::one(),
                                  Coloured({0.26f, 0.45f, 0.85f}, 0.5f));
  Primitive(PrimitiveType::Cylinder, "Cylinder", {1.9f, 0.6f, 1.6f}, {0.8f, 0.6f, 0.8f}, Coloured({0.95f, 0.85f, 0.3f}));
  director->soldier = soldier->transform();

  // A see-through sphere in front, blended over whatever is behind it.
  auto glass = std::make_shared<Material>();
  glass->SetColor({0.35f, 0.85f, 0.95f, 0.45f});
  glass->SetFloat("_Glossiness", 0.9f);
  glass->SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
  glass->SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
  glass->SetInt("_ZWrite", 0);
  glass->EnableKeyword("_ALPHABLEND_ON");
  glass->SetRenderQueue(RenderQueue::Transparent);
  GameObject* bubble = Primitive(PrimitiveType::Sphere, "Glass", {1.9f, 0.75f, -0.9f}, Vector3::one() * 0.9f, glass);
  bubble->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

  // The sparks of a merge: one burst up and out, falling and fading.
  GameObject* fx = scene.CreateGameObject("Merge Sparks");
  fx->transform()->SetEulerAngles({-90, 0, 0});
  auto* sparks = fx->AddComponent<ParticleSystem>();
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
  sparks->colorOverLifetime = Gradient({{Color::white(), 0.0f}, {Color(1, 0.8f, 0.6f), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
  director->sparks = sparks;

  // UI and tweens join here once they land: a screen canvas with buttons, a rich-text label
  // with every sprite, a world-space panel lying flat, and a punch and a typewriter on a loop.
  // Until then the director draws plain stand-ins through the 2D seam.
}

}  // namespace game
