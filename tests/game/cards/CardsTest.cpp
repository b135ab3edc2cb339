/*
 * Plays the cards showcase with key presses and finger drags, and checks what a dropped card does
 * to its target. A card let go over another card adds its value to it, over the cannon makes it
 * shake for as many seconds as the card's value, and over the open ground glides back to its slot.
 * RaycastManager finds the receiver behind the IIteractable interface, asking the 3D scene before
 * the UI. Destroyed objects do not vanish at once, so the tests step a frame before checking that
 * a card is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "game/cards/Cannon.h"
#include "game/cards/DragAndDrop.h"
#include "game/cards/RaycastManager.h"
#include "game/combat/Enemy.h"
#include "game/showcase/CardsScene.h"
#include "game/showcase/ShowcaseParts.h"
#include "tests/support/GameWorld.h"

using namespace engine;
using game::Cannon;
using game::DragAndDrop;
using game::showcase::ScreenOfElement;
using game::showcase::ScreenOfWorld;

namespace {

// A UI element that takes drops, to lay over the cannon.
class DropBox : public Component, public game::IIteractable {
 public:
  int received = 0;
  void Interact(game::CardData data) override { received += data.value; }
};

class CardsTest : public ::testing::Test {
 protected:
  mftest::GameWorld world;

  void SetUp() override {
    // The scene is built by a function passed in the entry; the frame after it lets the new
    // objects start before a test looks at them.
    world.engine().LoadSceneNow(SceneEntry{"cards", [](Scene& scene) { game::BuildCardsShowcase(scene); }});
    world.Step();
  }

  // Leaves out cards already marked for destruction, which the scene can still return until they
  // are really gone.
  std::vector<DragAndDrop*> Cards() {
    std::vector<DragAndDrop*> out;
    for (DragAndDrop* c : world.scene().FindObjectsOfType<DragAndDrop>())
      if (!c->IsDestroyRequested()) out.push_back(c);
    return out;
  }
  std::string Shown(DragAndDrop* card) { return card->data->text(); }
  Cannon* TheCannon() { return world.scene().FindObjectOfType<Cannon>(); }
  Transform* Slots() { return world.scene().Find("Slots")->transform(); }

  // Makes n cards with the A key and lets them settle in their slots.
  std::vector<DragAndDrop*> MakeCards(int n) {
    for (int i = 0; i < n; ++i) world.PressKey(KeyCode::A);
    // The cards must be at rest: tests take a card's screen position as the start of a drag.
    world.StepSeconds(0.6);
    return Cards();
  }
  // A finger's drag that holds still over the target for a frame before letting go.
  void DragTo(Vector2 from, Vector2 to) {
    world.PointerMove(from);
    world.PointerDown(from);
    world.Step();
    for (int i = 1; i <= 8; ++i) {
      // Eight even parts of the way: i = 4 is halfway and i = 8 is the target itself.
      world.PointerMove(Vector2::Lerp(from, to, i / 8.0f));
      world.Step();
    }
    world.Step();
    world.PointerUp(to);
    world.Step();
  }
};

}  // namespace

TEST_F(CardsTest, ACardDroppedOnACardAddsItsValueAndGoesWithItsSlot) {
  std::vector<DragAndDrop*> cards = MakeCards(3);
  ASSERT_EQ(cards.size(), 3u);
  for (DragAndDrop* c : cards) EXPECT_EQ(Shown(c), "1");
  EXPECT_EQ(Slots()->childCount(), 3);

  // Refs rather than raw pointers, because the first card is destroyed by the drop and the test
  // asks whether it still exists.
  Ref<DragAndDrop> first(cards[0]), second(cards[1]);
  DragTo(ScreenOfElement(first->transform()), ScreenOfElement(second->transform()));
  world.Step();
  EXPECT_FALSE(first) << "the dropped card is consumed";
  ASSERT_TRUE(second);
  EXPECT_EQ(Shown(second.get()), "2");
  EXPECT_EQ(second->Value().value, 2);
  EXPECT_EQ(Slots()->childCount(), 2) << "its slot went with it";

  // Values add up, whatever they are: the 2 onto the last 1 makes 3.
  DragTo(ScreenOfElement(second->transform()), ScreenOfElement(cards[2]->transform()));
  world.Step();
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_EQ(Shown(Cards()[0]), "3");
}

TEST_F(CardsTest, ACardLetGoOverNothingGlidesBackToItsSlot) {
  DragAndDrop* card = MakeCards(2)[0];
  Vector2 home = ScreenOfElement(card->Slot());
  EXPECT_LT(Vector2::Distance(ScreenOfElement(card->transform()), home), 0.5f);

  // Over the open ground: the physics ray hits it, it takes no cards, and no card lies there.
  DragTo(home, home + Vector2(40, 220));
  // Read straight after the release, while the card is still on its way back from a point some 224
  // pixels off.
  EXPECT_GT(Vector2::Distance(ScreenOfElement(card->transform()), home), 50.0f) << "it followed the finger";
  EXPECT_TRUE(card->IsFollowingSlot());
  world.StepSeconds(0.4);
  EXPECT_LT(Vector2::Distance(ScreenOfElement(card->transform()), home), 2.0f);
  EXPECT_EQ(Cards().size(), 2u);
  EXPECT_EQ(Shown(card), "1");
}

TEST_F(CardsTest, ACardOnTheCannonShakesItForTheCardsSeconds) {
  DragAndDrop* card = MakeCards(1)[0];
  Cannon* cannon = TheCannon();
  Vector3 rest = cannon->transform()->localPosition();
  DragTo(ScreenOfElement(card->transform()), ScreenOfWorld(cannon->transform()->position() + Vector3(0, 0.4f, 0)));
  world.Step();
  EXPECT_TRUE(Cards().empty()) << "the card was consumed";
  ASSERT_TRUE(cannon->shake().IsActive());
  // The card is worth 1, so the shake lasts about a second: still active after 0.85 s, over after
  // 1.05 s and back at the exact rest position.
  world.StepSeconds(0.85);
  EXPECT_TRUE(cannon->shake().IsActive());
  EXPECT_NE(cannon->transform()->localPosition(), rest);
  world.StepSeconds(0.2);
  EXPECT_FALSE(cannon->shake().IsActive());
  EXPECT_EQ(cannon->transform()->localPosition(), rest);

  // A card of 3: three seconds.
  cannon->Interact({3});
  world.StepSeconds(2.9);
  EXPECT_TRUE(cannon->shake().IsActive());
  world.StepSeconds(0.2);
  EXPECT_FALSE(cannon->shake().IsActive());
}

TEST_F(CardsTest, ASecondShakeCompletesTheFirstSoTheCannonStaysInItsPlace) {
  Cannon* cannon = TheCannon();
  Vector3 rest = cannon->transform()->localPosition();
  cannon->Interact({3});
  world.StepSeconds(0.5);
  ASSERT_NE(cannon->transform()->localPosition(), rest) << "mid-shake";
  cannon->Interact({1});
  // This ends 1.7 s after the first shake began, which alone would have run for 3 s. Had the
  // second taken its rest position in mid-shake, the cannon would end up off its place.
  world.StepSeconds(1.2);
  EXPECT_FALSE(cannon->shake().IsActive()) << "the first shake ended with the second's start";
  EXPECT_EQ(cannon->transform()->localPosition(), rest);
}

TEST_F(CardsTest, TheCannonFollowsItsEnemyAndHoldsStillOnceItIsGone) {
  Cannon* cannon = TheCannon();
  ASSERT_TRUE(cannon->target) << "the first enemy of the scene, taken at its start";
  Quaternion before = cannon->transform()->rotation();
  world.StepSeconds(1.0);
  EXPECT_GT(Quaternion::Angle(before, cannon->transform()->rotation()), 1.0f) << "the enemy walks; the cannon turns";

  Destroy(world.scene().FindObjectOfType<game::Enemy>()->gameObject());
  world.Step();
  Quaternion held = cannon->transform()->rotation();
  world.StepSeconds(0.5);
  EXPECT_EQ(cannon->transform()->rotation(), held);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

TEST(CannonWithoutEnemy, StartsWithoutATargetAndNeverTurns) {
  mftest::GameWorld world;
  world.scene().CreateGameObject("System")->AddComponent<Template::MonoDI>();
  GameObject* go = world.scene().CreateGameObject("Cannon");
  // A turn other than zero, so that a reset of the rotation would show as well as a turn towards
  // something.
  go->transform()->SetEulerAngles({0, 30, 0});
  auto* cannon = go->AddComponent<Cannon>();
  world.Step(10);
  EXPECT_FALSE(cannon->target);
  EXPECT_NEAR(cannon->transform()->eulerAngles().y, 30.0f, 1e-3f);
  // Shaking does not depend on a target, and after its one second the cannon is back at the origin
  // where it was created.
  cannon->Interact({1});
  world.StepSeconds(1.1);
  EXPECT_EQ(go->transform()->position(), Vector3::zero());
}

TEST_F(CardsTest, TheRayManagerLooksInTheSceneFirstAndInTheUISecond) {
  auto* manager = world.scene().FindObjectOfType<game::RaycastManager>();
  Cannon* cannon = TheCannon();
  Vector2 overCannon = ScreenOfWorld(cannon->transform()->position() + Vector3(0, 0.4f, 0));

  // A UI target laid right over the cannon: the cannon, in the 3D scene, is found first.
  ui::Image* box = ui::UIFactory::CreateImage("Drop Box", world.scene().Find("Cards Canvas")->transform(), {}, {200, 200});
  auto* drop = box->gameObject()->AddComponent<DropBox>();
  box->transform()->SetPosition(Vector3(overCannon));
  ui::PointerEventData e;
  e.position = overCannon;
  EXPECT_EQ(manager->Interact(e), static_cast<game::IIteractable*>(cannon));

  // Over the open ground the ray hits something without IIteractable and the UI is asked.
  Vector2 overGround = overCannon + Vector2(220, 0);
  // The box moves along with the pointer, 220 pixels to the side, so the ray meets the ground and
  // the UI lookup meets the box.
  box->transform()->SetPosition(Vector3(overGround));
  e.position = overGround;
  EXPECT_EQ(manager->Interact(e), static_cast<game::IIteractable*>(drop));

  // Nothing anywhere.
  Destroy(box->gameObject());
  // The box has to be gone from the UI before the manager is asked again at the same point.
  world.Step();
  EXPECT_EQ(manager->Interact(e), nullptr);
}
