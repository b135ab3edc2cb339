#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Records the drag events it receives, with the motion each drag event carried.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  std::vector<std::string> events;
  Vector2 moved;
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    events.push_back("drag");
    moved += e.delta;
  }
  void OnEndDrag(PointerEventData& e) override {
    events.push_back("end");
    endedOver = e.pointerCurrentRaycast.isValid() ? e.pointerCurrentRaycast.gameObject->name() : "";
  }
  std::string endedOver;
};

// Counts clicks seen by an Update in the same frame as the event step.
class ClickWatcher : public Behaviour {
 public:
  Ref<Button> button;
  int clicks = 0;
  int seenInUpdate = 0;
  void Start() override {
    button->onClick.AddListener(this, [this] { ++clicks; });
  }
  void Update() override { seenInUpdate = clicks; }
};

struct Fixture {
  mftest::UITestScene ui;
  Button* a = UIFactory::CreateButton("a", ui.root(), {-200, 0}, {200, 200}, "A");  // pixels 120..220 x 430..530
  Button* b = UIFactory::CreateButton("b", ui.root(), {200, 0}, {200, 200}, "B");   // pixels 320..420
  int aClicks = 0, bClicks = 0;
  Fixture() {
    a->onClick.AddListener([this] { ++aClicks; });
    b->onClick.AddListener([this] { ++bClicks; });
  }
};

const Vector2 kOnA{170, 480}, kOnB{370, 480}, kOnNothing{270, 800};

}  // namespace

TEST(UIClick, PressAndReleaseOnTheSameButtonClicks) {
  Fixture f;
  f.ui.world.Click(kOnA);
  EXPECT_EQ(f.aClicks, 1);
  EXPECT_EQ(f.bClicks, 0);

  // The label inside the button hands the click to it (the label is no raycast target, but a
  // child image that is one bubbles up as well).
  auto* badge = f.ui.ImageAtPixels("badge", {175, 475, 20, 20}, f.a->transform());
  EXPECT_EQ(EventSystem::Current()->RaycastAll({180, 480}).front().gameObject.get(), badge->gameObject());
  f.ui.world.Click({180, 480});
  EXPECT_EQ(f.aClicks, 2);

  // Press on A, release on B: no click on either. Press on nothing, release on A: none.
  f.ui.world.PointerDown(kOnA);
  f.ui.world.Step();
  f.ui.world.PointerUp(kOnB);
  f.ui.world.Step();
  f.ui.world.PointerDown(kOnNothing);
  f.ui.world.Step();
  f.ui.world.PointerUp(kOnA);
  f.ui.world.Step();
  EXPECT_EQ(f.aClicks, 2);
  EXPECT_EQ(f.bClicks, 0);

  // A press and a release in the same frame are a click too.
  f.ui.world.PointerDown(kOnB);
  f.ui.world.PointerUp(kOnB);
  f.ui.world.Step();
  EXPECT_EQ(f.bClicks, 1);
}

TEST(UIClick, NotInteractableButtonsAndGroupsIgnoreClicks) {
  Fixture f;
  f.a->SetInteractable(false);
  f.ui.world.Click(kOnA);
  EXPECT_EQ(f.aClicks, 0);
  f.a->SetInteractable(true);

  auto* group = f.ui.canvas->gameObject()->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  f.ui.world.Click(kOnA);
  EXPECT_EQ(f.aClicks, 0);
  group->SetInteractable(true);
  f.ui.world.Click(kOnA);
  EXPECT_EQ(f.aClicks, 1);

  // A listener owned by a destroyed object is skipped; removed listeners are not called.
  GameObject* owner = f.ui.world.Create("owner");
  int ownerClicks = 0;
  f.a->onClick.AddListener(owner, [&] { ++ownerClicks; });
  f.ui.world.Click(kOnA);
  Destroy(owner);
  f.ui.world.Click(kOnA);
  EXPECT_EQ(ownerClicks, 1);
  EXPECT_EQ(f.aClicks, 3);
  f.a->onClick.RemoveAllListeners();
  f.ui.world.Click(kOnA);
  EXPECT_EQ(f.aClicks, 3);
}

TEST(UIClick, ClickIsSeenByTheSameFrameUpdateAndAThrowingHandlerIsLogged) {
  Fixture f;
  auto* watcher = f.ui.world.Create("watcher")->AddComponentWith<ClickWatcher>([&](ClickWatcher& w) { w.button = f.b; });
  f.b->onClick.AddListener([] { throw std::runtime_error("handler fault"); });
  f.ui.world.Step();  // Start adds the listener
  f.ui.world.PointerDown(kOnB);
  f.ui.world.PointerUp(kOnB);
  f.ui.world.Step();
  EXPECT_EQ(watcher->clicks, 1);
  EXPECT_EQ(watcher->seenInUpdate, 1);
  EXPECT_EQ(f.bClicks, 1) << "a throwing listener does not stop the others";
  EXPECT_EQ(f.ui.world.log().Count(LogLevel::Error, "handler fault"), 1);
}

TEST(UIDrag, BeginDragThenDragWithThePointersMotionThenEndDrag) {
  mftest::UITestScene ui;
  ui.ImageAtPixels("target", {300, 100, 200, 200});
  auto* card = ui.ImageAtPixels("card", {50, 50, 100, 100});
  auto* probe = card->gameObject()->AddComponent<DragProbe>();
  auto* group = card->gameObject()->AddComponent<CanvasGroup>();

  // Under the drag threshold nothing begins.
  ui.world.PointerDown({100, 100});
  ui.world.Step();
  ui.world.PointerMove({104, 103});
  ui.world.Step();
  EXPECT_TRUE(probe->events.empty());
  ui.world.PointerUp({104, 103});
  ui.world.Step();
  EXPECT_TRUE(probe->events.empty());

  // The real drag: the card lets the pointer through while dragged, as a dragged card does.
  ui.world.PointerDown({100, 100});
  ui.world.Step();
  group->SetBlocksRaycasts(false);
  for (int i = 1; i <= 4; ++i) {
    ui.world.PointerMove({100.0f + 75.0f * static_cast<float>(i), 100.0f + 25.0f * static_cast<float>(i)});
    ui.world.Step();
  }
  ui.world.PointerUp({400, 200});
  ui.world.Step();
  EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "end"}));
  EXPECT_NEAR(probe->moved.x, 300, 1e-3f);
  EXPECT_NEAR(probe->moved.y, 100, 1e-3f);
  EXPECT_EQ(probe->endedOver, "target");
}

TEST(UIDrag, DraggingAwayFromAButtonCancelsItsClick) {
  Fixture f;
  auto* probe = f.ui.canvas->gameObject()->AddComponent<DragProbe>();  // the canvas takes drags
  f.ui.world.Drag(kOnA, kOnA + Vector2{0, 60});
  EXPECT_EQ(probe->events.front(), "begin");
  EXPECT_EQ(probe->events.back(), "end");
  f.ui.world.Drag(kOnA, kOnA + Vector2{30, 0}, 3);  // ends back over A, still a drag
  EXPECT_EQ(f.aClicks, 0);
}
