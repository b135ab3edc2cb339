/*
 * Sets three movers, a crate with an injected rigid body, an object pool and a money panel on one
 * stage, each showing another framework sample at work. The samples act on keys and buttons by
 * themselves; the code here only creates, places and captions them. A director swaps the player's
 * money for a fixed sum at the start and puts it back at the end, and in autoplay feeds keys and
 * taps through the same input a player would use. Captions are UI labels that chase their scene
 * objects every frame.
 */
#include "game/showcase/SamplesScene.h"

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screenshots.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/samples/GetRigidbody.h"
#include "framework/samples/InputSignalSystem.h"
#include "framework/samples/InputSystem.h"
#include "framework/samples/MoneyExample.h"
#include "framework/samples/PlayerController.h"
#include "framework/samples/PlayerMoveController.h"
#include "framework/samples/PlayerSignalController.h"
#include "framework/samples/PlayerSingle.h"
#include "framework/samples/PoolController.h"
#include "framework/samples/PoolObjectMono.h"
#include "game/showcase/ShowcaseParts.h"

namespace game {
namespace {

using namespace engine;
using showcase::ScreenOfElement;

// A screen label that stays under a scene object.
class Caption : public Behaviour {
 public:
  Ref<Transform> follow;
  // In world units and added before the projection to the screen, so the gap scales with the
  // object's distance from the camera.
  Vector3 offset{0, -0.85f, 0};

 protected:
  // Runs after the frame's Update calls, so the caption uses the position the object has just
  // moved to and does not trail behind. If the object is gone, the label stays where it last was.
  void LateUpdate() override {
    auto* rect = gameObject()->transformAs<ui::RectTransform>();
    if (Transform* t = follow.get(); t && rect) rect->SetPosition(Vector3(showcase::ScreenOfWorld(t->position() + offset)));
  }
};

// Keeps the player's money as it found it, and with --autoplay presses the keys and buttons.
class SamplesDirector : public Behaviour {
 public:
  bool autoplay = false;  // play the show through the real input
  Ref<ui::Button> spend;
  Ref<ui::Button> topUp;
  // Chosen to reach a refusal in three taps: 45 - 20 = 25, 25 - 20 = 5, and 5 cannot pay 20.
  static constexpr int kShowMoney = 45;

 protected:
  void Start() override {
    // The old sum must be read before the next line overwrites it.
    _money = Template::MoneySystem::PlayerMoney();
    Template::MoneySystem::SetPlayerMoney(kShowMoney);
    StartRoutine(StartShot());
    if (autoplay) StartRoutine(Play());
  }
  // Undoes whatever was spent or topped up during the show by writing back the sum saved in Start.
  void OnDestroy() override { Template::MoneySystem::SetPlayerMoney(_money); }

 private:
  Routine StartShot() {
    co_await WaitSeconds{0.3f};
    Screenshots::Capture("samples_start");
  }

  // Holds one key, or two when b is not None. Both go down before the wait, so they overlap for
  // the whole time. The pause after the release keeps one hold apart from the next.
  Routine Hold(KeyCode a, KeyCode b, float seconds) {
    Input::InjectKeyDown(a);
    if (b != KeyCode::None) Input::InjectKeyDown(b);
    co_await WaitSeconds{seconds};
    Input::InjectKeyUp(a);
    if (b != KeyCode::None) Input::InjectKeyUp(b);
    co_await WaitSeconds{0.2f};
  }

  // Takes the reference by value so that the routine keeps its own copy across the waits. An empty
  // one ends the routine at once, without the closing pause.
  Routine Tap(Ref<ui::Button> button) {
    if (!button) co_return;
    Vector2 at = ScreenOfElement(button->transform());
    Input::InjectPointerMove(at);
    Input::InjectPointerDown(at);
    co_await WaitFrame{};
    Input::InjectPointerUp(at);
    co_await WaitSeconds{0.25f};
  }

  // Walks the movers round a square and back: right, up and left for 1 s each, then down in two
  // halves of 0.5 s. The test of opposite keys sits between the halves and adds no movement, so
  // the downward time still equals the upward time.
  Routine Play() {
    co_await WaitSeconds{0.5f};
    co_await Hold(KeyCode::D, KeyCode::None, 1.0f);
    Screenshots::Capture("samples_right");
    co_await Hold(KeyCode::W, KeyCode::None, 1.0f);
    co_await Hold(KeyCode::A, KeyCode::None, 1.0f);
    co_await Hold(KeyCode::S, KeyCode::None, 0.5f);
    Screenshots::Capture("samples_square");
    // Up and down together: nothing moves.
    co_await Hold(KeyCode::W, KeyCode::S, 0.5f);
    co_await Hold(KeyCode::S, KeyCode::None, 0.5f);
    // Two short presses take two objects from the pool. Only about half a second passes from the
    // first press to the picture, less than the two seconds an object stays out, so both are
    // visible.
    Input::InjectKeyDown(KeyCode::Space);
    co_await WaitFrame{};
    Input::InjectKeyUp(KeyCode::Space);
    co_await WaitSeconds{0.3f};
    Input::InjectKeyDown(KeyCode::Space);
    co_await WaitFrame{};
    Input::InjectKeyUp(KeyCode::Space);
    co_await WaitSeconds{0.2f};
    Screenshots::Capture("samples_pool");
    co_await Tap(spend);
    co_await Tap(spend);
    co_await Tap(spend);  // refused: 5 is below 20
    Screenshots::Capture("samples_money_low");
    // Raises the remaining 5 to 55, enough for the price of 20 again.
    co_await Tap(topUp);
    co_await WaitSeconds{0.1f};
    Screenshots::Capture("samples_money_ok");
  }

  int _money = 0;
};

// Adds a label for a scene object to the HUD. It is created without a position because Caption
// places it in LateUpdate.
void CaptionFor(Transform* follow, Transform* hud, const std::string& caption, Vector3 offset = {0, -0.85f, 0}) {
  ui::RichTextLabel* label = ui::UIFactory::CreateLabel(follow->gameObject()->name() + " Caption", hud, {}, {330, 110},
                                                        caption, 30.0f);
  // Captions move across the screen with their objects and must not catch taps meant for the
  // buttons.
  label->SetRaycastTarget(false);
  label->SetShadowColor(Color(0, 0, 0, 0.6f));
  label->gameObject()->AddComponentWith<Caption>([&](Caption& c) {
    c.follow = follow;
    c.offset = offset;
  });
}

// Returns the object with no movement of its own; the caller adds the component that moves it, so
// the three differ only in that.
GameObject* Mover(const char* name, PrimitiveType shape, Vector3 at, Color color, Transform* hud,
                  const std::string& caption) {
  GameObject* go = showcase::Primitive(shape, name, at, Vector3::one() * 0.8f, color);
  CaptionFor(go->transform(), hud, caption);
  return go;
}

ui::Button* RoundedButton(const char* name, Transform* parent, Vector2 at, const char* label, Color color) {
  ui::Button* b = ui::UIFactory::CreateButton(name, parent, at, {230, 120}, label, color);
  ui::Image* face = b->GetComponent<ui::Image>();
  face->SetSprite(ui::Sprites::Get(ui::Sprites::kRounded));
  face->SetType(ui::Image::Type::Sliced);
  return b;
}

}  // namespace

void BuildSamplesShowcase(engine::Scene& scene, bool autoplay) {
  using namespace engine::ui;
  GameObject* system = scene.CreateGameObject("System");
  system->AddComponent<Template::MonoDI>();
  system->AddComponent<Template::InputSystem>();
  system->AddComponent<Template::MoneySystem>();

  showcase::BuildStage(scene, {0, 4.0f, -14.0f}, {0, 2.0f, 0}, Color(0.42f, 0.52f, 0.40f));
  Canvas* hud = UIFactory::CreateCanvas(scene, "Samples Canvas");
  Transform* root = hud->transform();

  Image* bar = UIFactory::CreateImage("Top Bar", root, {}, {0, 230}, Color(0.08f, 0.10f, 0.16f, 0.8f));
  // Anchored to both top corners, the bar takes its parent's width, and the 0 given as its width
  // means nothing is added to that. The top pivot at position 0 hangs its 230 units down from the
  // screen's edge.
  bar->rectTransform()->SetAnchors({0, 1}, {1, 1});
  bar->rectTransform()->SetPivot({0.5f, 1});
  bar->rectTransform()->SetAnchoredPosition({0, 0});
  UIFactory::CreateLabel("Title", bar->transform(), {0, 40}, {1000, 80}, "Framework samples", 64.0f);
  UIFactory::CreateLabel("Hint", bar->transform(), {0, -45}, {1040, 70},
                         "<color=#FFD23F>W A S D</color> move all three.  <color=#FFD23F>Space</color>: the pool.", 36.0f);

  // The three movers, each moved through another mechanism.
  GameObject* injected = Mover("Injected", PrimitiveType::Cube, {-2.0f, 3.0f, 0}, Color(0.86f, 0.26f, 0.22f),
                               root, "injected\nInputSystem");
  injected->AddComponent<Template::PlayerController>();
  Mover("Single", PrimitiveType::Sphere, {0, 3.0f, 0}, Color(0.26f, 0.45f, 0.85f), root, "scene singleton")
      ->AddComponent<Template::PlayerSingle>();
  // Sits on an object of its own and not on the sphere: it reaches the sphere through the
  // PlayerSingle singleton.
  scene.CreateGameObject("Single Mover")->AddComponent<Template::PlayerMoveController>();
  GameObject* signalled = Mover("Signalled", PrimitiveType::Capsule, {2.0f, 3.0f, 0},
                                Color(0.30f, 0.69f, 0.31f), root, "signal\nreceiver");
  signalled->AddComponent<Template::PlayerSignalController>();
  // The sending side of the signal sample, kept apart from the capsule that receives.
  scene.CreateGameObject("Input Signals")->AddComponent<Template::InputSignalSystem>();

  // A crate whose rigid body is injected from its own object.
  GameObject* crate = showcase::Primitive(PrimitiveType::Cube, "Crate", {-1.2f, 0.5f, 1.2f}, Vector3::one() * 0.9f,
                                          Color(0.72f, 0.52f, 0.30f));
  // Kinematic, so gravity and collisions do not move the crate away from its caption. The body is
  // added before GetRigidbody, which is injected with it from this same object.
  crate->AddComponentWith<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
  crate->AddComponent<Template::GetRigidbody>();
  CaptionFor(crate->transform(), root, "rigid body\ninjected", {0, -0.9f, 0});
  GameObject* poolSpot = scene.CreateGameObject("Pool Spot");
  // An empty object that only gives the caption something to follow. Its x of 1.45 is the middle
  // of the pool's four places, which run from 0.4 to 2.5.
  poolSpot->transform()->SetPosition({1.45f, 0.35f, 1.2f});
  CaptionFor(poolSpot->transform(), root, "pool (Space)", {0, -0.7f, 0});

  // The pool: each object taken out sits on its own spot and goes back after two seconds.
  auto made = std::make_shared<int>(0);
  scene.CreateGameObject("Pool")->AddComponentWith<Template::PoolController>([&](Template::PoolController& p) {
    // This function is kept and called after the builder has returned, so it captures the counter
    // by value as a shared pointer; a reference to a local would dangle.
    p.prefab = {"Pooled", [made](Scene&, Transform* parent) {
                  // Places objects by the order they are made: 0.4, 1.1, 1.8, 2.5, then 0.4 again
                  // for the fifth. The counter grows when an object is made, not when one is
                  // reused, so a pooled object keeps its place.
                  float x = 0.4f + 0.7f * static_cast<float>((*made)++ % 4);
                  GameObject* go = showcase::Primitive(PrimitiveType::Sphere, "Pooled", {x, 0.35f, 1.2f},
                                                       Vector3::one() * 0.5f, Color(0.95f, 0.80f, 0.25f), parent);
                  go->AddComponent<Template::PoolObjectMono>();
                  return go;
                }};
  });

  // The money sample and a way to top it up.
  Image* panel = UIFactory::CreateImage("Money Panel", root, {0, 190}, {1000, 260}, Color(0.08f, 0.10f, 0.16f, 0.75f),
                                        Sprites::Get(Sprites::kRounded));
  panel->SetType(Image::Type::Sliced);
  // Anchored to the bottom centre, so the y of 190 counts up from the lower edge of the screen.
  panel->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
  UIFactory::CreateLabel("Money Title", panel->transform(), {-250, 70}, {440, 70}, "<sprite=4> Money sample", 40.0f);
  Text* money = UIFactory::CreateText("Money", panel->transform(), {-250, -30}, {400, 110}, "", 80.0f);
  Button* spend = RoundedButton("Spend", panel->transform(), {95, -30}, "-20", Color(0.90f, 0.38f, 0.25f));
  Button* topUp = RoundedButton("Top Up", panel->transform(), {345, -30}, "+50", Color(0.30f, 0.69f, 0.31f));
  // The price comes from MoneyExample while the button's "-20" is plain text, so a new price means
  // changing both.
  spend->onClick.AddListener(spend, [] {
    Template::MoneySystem::SetPlayerMoney(int64_t{Template::MoneySystem::PlayerMoney()} - Template::MoneyExample::kDecrementPrice);
  });
  // The sum is widened to 64 bits before adding, so a balance near the int limit does not overflow
  // in this expression.
  topUp->onClick.AddListener(topUp, [] { Template::MoneySystem::SetPlayerMoney(int64_t{Template::MoneySystem::PlayerMoney()} + 50); });
  panel->gameObject()->AddComponentWith<Template::MoneyExample>([&](Template::MoneyExample& m) {
    // The label was created empty; the sample is given it to show the balance, along with the
    // button that spends.
    m.MoneyText = money;
    m.Decrement = spend;
  });

  auto* director = scene.CreateGameObject("Director")->AddComponent<SamplesDirector>();
  director->autoplay = autoplay;
  director->spend = spend;
  director->topUp = topUp;
}

}  // namespace game
