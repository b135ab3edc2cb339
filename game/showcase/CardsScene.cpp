/*
 * Builds a small scene for trying out the cards: a cannon, a moving enemy to aim at, and a canvas
 * where cards are made, merged and dragged. The builder creates the world first, then a director,
 * then the canvas, which stores its status label and card layer in the director. From then on the
 * director reports the cannon's shaking each frame. With autoplay it also performs a scripted show
 * by injecting keys and pointer moves, so the show goes through the same input as a player, and
 * takes screenshots on the way.
 */
#include "game/showcase/CardsScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screenshots.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "game/cards/Cannon.h"
#include "game/cards/CardTemplate.h"
#include "game/cards/DragAndDrop.h"
#include "game/cards/DrugManager.h"
#include "game/cards/RaycastManager.h"
#include "game/combat/Enemy.h"
#include "game/showcase/ShowcaseParts.h"

namespace game {
namespace {

using namespace engine;
using showcase::ScreenOfElement;
using showcase::ScreenOfWorld;

// Walks the enemy dummy from side to side, so the cannon has something to follow.
class Pacer : public Behaviour {
 public:
  float halfWidth = 2.2f;
  float period = 6.0f;

 protected:
  // The swing is centred on wherever the builder placed the object.
  void Start() override { _origin = transform()->position(); }
  void Update() override {
    // One full swing takes `period` seconds: at 1.5 s of 6 the phase is a quarter turn, and the
    // object stands 2.2 units to the right of its origin.
    float phase = Time::time() / period * 2.0f * Mathf::PI;
    transform()->SetPosition(_origin + Vector3(std::sin(phase) * halfWidth, 0, 0));
  }

 private:
  Vector3 _origin;
};

// Tells what the cannon does, and with --autoplay plays the show through the real input.
class CardsDirector : public Behaviour {
 public:
  bool autoplay = false;  // play the show through the real input
  Ref<Cannon> cannon;
  Ref<ui::RichTextLabel> status;
  Ref<Transform> cards;  // where the cards are drawn

 protected:
  void Start() override {
    StartRoutine(StartShot());
    if (autoplay) StartRoutine(Play());
  }

  void Update() override {
    Cannon* c = cannon.get();
    ui::RichTextLabel* s = status.get();
    if (!c || !s) return;
    Tween shake = c->shake();
    if (shake.IsActive()) {
      // A tween different from the last one seen means a new shake, so the timing starts again.
      if (!(shake == _seen)) {
        _seen = shake;
        _shakeStart = Time::time();
      }
      _shakeSeconds = Time::time() - _shakeStart;
      s->SetText("Cannon shaking: " + Seconds(_shakeSeconds));
    } else if (_seen == shake && _shakeSeconds > 0.0f) {
      // Keeps the last measured length on show once the shake ends. The test for a positive time
      // leaves the opening text alone until a shake has been timed.
      s->SetText("Cannon shook for " + Seconds(_shakeSeconds));
    }
  }

 private:
  static std::string Seconds(float s) {
    // Rounds to whole tenths before splitting, so 2.96 becomes 30 tenths and reads "3.0 s" with
    // the carry handled.
    int tenths = static_cast<int>(std::lround(s * 10.0f));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
  }

  Routine StartShot() {
    // Runs beside the autoplay routine, which waits 0.5 s, so this shot comes before the first
    // card is made.
    co_await WaitSeconds{0.3f};
    Screenshots::Capture("cards_start");
  }

  // The cards in their layout order (the order of their slots), with their screen points.
  std::vector<DragAndDrop*> Cards() const {
    std::vector<DragAndDrop*> out;
    if (Transform* t = cards.get())
      for (Transform* child : t->children())
        if (auto* card = child->GetComponent<DragAndDrop>(); card && !card->IsDestroyRequested()) out.push_back(card);
    // Sorted by slot because the script picks cards by their place in the row, which the order of
    // the drawn children need not match.
    std::sort(out.begin(), out.end(), [](DragAndDrop* a, DragAndDrop* b) {
      return a->Slot() && b->Slot() && a->Slot()->GetSiblingIndex() < b->Slot()->GetSiblingIndex();
    });
    return out;
  }

  Routine PressA() {
    Input::InjectKeyDown(KeyCode::A);
    // The key stays down for a frame so that code polling the input can see the press before the
    // release.
    co_await WaitFrame{};
    Input::InjectKeyUp(KeyCode::A);
    co_await WaitSeconds{0.3f};
  }

  // A finger's drag: press, twelve frames of motion, a frame held over the target, release.
  Routine Drag(Vector2 from, Vector2 to, const char* shot = nullptr) {
    // The pointer is moved first, so the press starts at the card and not where the last drag
    // ended.
    Input::InjectPointerMove(from);
    Input::InjectPointerDown(from);
    co_await WaitFrame{};
    constexpr int kFrames = 12;
    for (int i = 1; i <= kFrames; ++i) {
      // Step 6 of 12 is halfway, and step 12 lands exactly on the target.
      Input::InjectPointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / kFrames));
      co_await WaitFrame{};
    }
    if (shot) Screenshots::Capture(shot);
    co_await WaitFrame{};
    Input::InjectPointerUp(to);
    co_await WaitFrame{};
  }

  Routine Play() {
    co_await WaitSeconds{0.5f};
    // Each press is awaited in full, so the four cards are asked for one after another.
    for (int i = 0; i < 4; ++i) co_await PressA();
    co_await WaitSeconds{0.4f};
    Screenshots::Capture("cards_made");

    // 1 onto 1 makes 2; then the last 1 onto the 2 makes 3.
    std::vector<DragAndDrop*> row = Cards();
    // Both points are worked out before the drag begins and passed by value, so the drag does not
    // depend on the cards surviving the merge. With too few cards the step is skipped.
    if (row.size() >= 2) co_await Drag(ScreenOfElement(row[0]->transform()), ScreenOfElement(row[1]->transform()));
    co_await WaitSeconds{0.6f};
    // The row is read again after each merge, since the old pointers may refer to cards that are
    // gone. The merges take the row from four cards to three, then to two.
    row = Cards();
    if (row.size() >= 3) co_await Drag(ScreenOfElement(row[2]->transform()), ScreenOfElement(row[0]->transform()));
    co_await WaitSeconds{0.6f};
    Screenshots::Capture("cards_merged");

    // The 3 onto the cannon: it shakes for three seconds.
    row = Cards();
    if (!row.empty() && cannon)
      co_await Drag(ScreenOfElement(row[0]->transform()), ScreenOfWorld(cannon->transform()->position() + Vector3(0, 0.5f, 0)),
                    "cards_dragged");
    co_await WaitSeconds{1.0f};
    Screenshots::Capture("cards_cannon");

    // The last card let go over empty ground glides back to its slot.
    co_await WaitSeconds{0.6f};
    row = Cards();
    if (!row.empty()) {
      Vector2 from = ScreenOfElement(row[0]->transform());
      co_await Drag(from, from + Vector2(120, 260));
      // A very short wait, so the shot catches the card while it is still on its way back.
      co_await WaitSeconds{0.05f};
      Screenshots::Capture("cards_back");
    }
  }

  Tween _seen;
  float _shakeStart = 0.0f;
  float _shakeSeconds = 0.0f;
};

void BuildCanvas(Scene& scene, CardsDirector& director) {
  using namespace engine::ui;
  Canvas* canvas = UIFactory::CreateCanvas(scene, "Cards Canvas");
  Transform* root = canvas->transform();

  Image* bar = UIFactory::CreateImage("Top Bar", root, {}, {0, 230}, Color(0.08f, 0.10f, 0.16f, 0.8f));
  // The anchors span the top edge, so the width of 0 means exactly the parent's width. The pivot
  // at the top makes the 230 units hang down from that edge.
  bar->rectTransform()->SetAnchors({0, 1}, {1, 1});
  bar->rectTransform()->SetPivot({0.5f, 1});
  bar->rectTransform()->SetAnchoredPosition({0, 0});
  bar->SetRaycastTarget(false);
  UIFactory::CreateLabel("Title", bar->transform(), {0, 40}, {1000, 80}, "Cards", 64.0f);
  UIFactory::CreateLabel("Hint", bar->transform(), {0, -45}, {1040, 70},
                         "Press <color=#FFD23F>A</color> for a card. Drag a card onto a card or the cannon.", 36.0f);
  RichTextLabel* status = UIFactory::CreateLabel("Status", root, {0, 700}, {1000, 70}, "Cannon: still", 44.0f);
  status->SetRaycastTarget(false);
  director.status = status;

  // The slots' row and, drawn over it, the cards that follow them.
  RectTransform* slots = UIFactory::CreateElement("Slots", root, {0, -420}, {1040, 240});
  // The group arranges the slots alone. The cards live under a separate element, so the layout
  // does not pull at a card while it is dragged.
  auto* layout = slots->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 24.0f;
  layout->childAlignment = TextAnchor::MiddleCenter;
  RectTransform* cards = UIFactory::CreateElement("Cards", root, {}, {1080, 1920});
  cards->Stretch();
  director.cards = cards;

  auto* raycast = canvas->gameObject()->AddComponent<RaycastManager>();
  (void)raycast;
  canvas->gameObject()->AddComponentWith<DrugManager>([&](DrugManager& m) {
    m._parent = slots;
    m._parentRender = cards;
    m.dragAndDropPrefab = CardTemplate();
  });

  Button* more = UIFactory::CreateButton("New Card", root, {0, 150}, {360, 130}, "+ Card", Color(0.30f, 0.69f, 0.31f));
  // Anchored to the bottom centre, so the button stays near the lower edge whatever the canvas
  // height.
  more->gameObject()->transformAs<RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
  Image* face = more->GetComponent<Image>();
  face->SetSprite(Sprites::Get(Sprites::kRounded));
  face->SetType(Image::Type::Sliced);
  GameObject* canvasObject = canvas->gameObject();
  // The manager is looked up at each click, and a click does nothing if the canvas object has
  // none.
  more->onClick.AddListener(canvasObject, [canvasObject] {
    if (auto* m = canvasObject->GetComponent<DrugManager>()) m->CreateCard();
  });
}

}  // namespace

void BuildCardsShowcase(engine::Scene& scene, bool autoplay) {
  scene.CreateGameObject("System")->AddComponent<Template::MonoDI>();
  showcase::BuildStage(scene, {0, 7.0f, -7.5f}, {0, 0, 3.2f}, Color(0.50f, 0.60f, 0.44f));
  // The ground takes rays, so a card let go over it meets something that is not a target.
  GameObject* ground = scene.Find("Ground");
  ground->AddComponent<BoxCollider>()->SetSize({10, 0.02f, 10});

  // The cannon: a box base and a barrel along its forward axis.
  GameObject* cannon = scene.CreateGameObject("Cannon");
  cannon->transform()->SetPosition({-1.2f, 0.45f, 2.2f});
  showcase::Primitive(PrimitiveType::Cube, "Base", {0, -0.15f, 0}, {0.9f, 0.6f, 0.9f}, Color(0.35f, 0.33f, 0.36f),
                      cannon->transform());
  GameObject* barrel = showcase::Primitive(PrimitiveType::Cylinder, "Barrel", {0, 0.25f, 0.45f}, {0.35f, 0.5f, 0.35f},
                                           Color(0.20f, 0.22f, 0.26f), cannon->transform());
  // The cylinder stands along y; a quarter turn about x lays it along the cannon's z axis.
  barrel->transform()->SetLocalEulerAngles({90, 0, 0});
  // The box sits on the parent object, the one that also gets the Cannon component, not on the
  // base or barrel.
  cannon->AddComponent<BoxCollider>()->SetSize({1.1f, 1.1f, 1.6f});

  // The enemy dummy it aims at.
  GameObject* enemy = showcase::Primitive(PrimitiveType::Capsule, "Enemy Dummy", {0.8f, 1.0f, 6.0f}, Vector3::one(),
                                          Color(0.86f, 0.26f, 0.22f));
  enemy->AddComponent<Enemy>();
  enemy->AddComponent<Pacer>();

  // Created before the canvas, since BuildCanvas writes into it.
  auto* director = scene.CreateGameObject("Director")->AddComponent<CardsDirector>();
  director->autoplay = autoplay;
  director->cannon = cannon->AddComponent<Cannon>();
  BuildCanvas(scene, *director);
}

}  // namespace game
