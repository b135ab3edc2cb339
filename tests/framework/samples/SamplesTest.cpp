/*
 * Runs the small sample components in a built scene and checks what a user would see: positions,
 * button state, text and log lines. Movement tests build the scene, inject key presses for a
 * number of frames and compare three objects that get the same input by different routes: an
 * injected input system, a scene singleton moved from outside, and a signal. Leaving dependencies
 * out of the scene shows which samples then stop and which go on. The last two tests set up their
 * own small worlds for the money display and the rigidbody lookup.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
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
#include "tests/support/FrameworkWorld.h"

using namespace engine;
using namespace Template;

namespace {

// Counts the signal sample's records.
class SignalCounter : public Injected<SignalCounter> {
 public:
  // The subscription is part of the declaration, so the counter needs no subscribe call of its
  // own.
  static void Declare(Declarer<SignalCounter>& d) { d.Sub<&SignalCounter::OnInput>(); }
  std::vector<InputSignalData> heard;
  void OnInput(InputSignalData d) { heard.push_back(d); }
};

class SamplesTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  Transform* controlled = nullptr;  // PlayerController's own object
  Transform* single = nullptr;      // the PlayerSingle that PlayerMoveController drives
  Transform* signalled = nullptr;   // PlayerSignalController's own object
  SignalCounter* counter = nullptr;

  // The samples' scene; without `withInput` InputSystem is left off the system object, and
  // without `withSingle` there is no PlayerSingle.
  void Build(bool withInput = true, bool withSingle = true) {
    ConstructionScope scope(world.scene());
    GameObject* system = world.Create("System");
    system->AddComponent<MonoDI>();
    if (withInput) system->AddComponent<InputSystem>();
    system->AddComponent<MoneySystem>();
    // Stays null when the object is left out, so ExpectAt on `single` fails in a scene built
    // without it.
    if (withSingle) single = world.Create("Single")->AddComponent<PlayerSingle>()->transform();
    world.Create("Mover")->AddComponent<PlayerMoveController>();
    controlled = world.Create("Controlled")->AddComponent<PlayerController>()->transform();
    world.Create("Sender")->AddComponent<InputSignalSystem>();
    signalled = world.Create("Signalled")->AddComponent<PlayerSignalController>()->transform();
    counter = world.Create("Counter")->AddComponent<SignalCounter>();
  }

  void Hold(std::vector<KeyCode> keys, int frames) {
    for (KeyCode k : keys) Input::InjectKeyDown(k);
    world.Step(frames);
    for (KeyCode k : keys) Input::InjectKeyUp(k);
    // One more frame takes in the release. It adds no movement and no signal, so callers can
    // reckon with exactly `frames` held frames.
    world.Step();
  }
};

void ExpectAt(Transform* t, Vector3 at, const char* what) {
  // A fatal assertion here leaves only this helper, which is enough to avoid the null dereference
  // below; the calling test goes on.
  ASSERT_NE(t, nullptr) << what;
  // The tolerance absorbs the rounding of up to 300 small float steps added one after another.
  EXPECT_NEAR(Vector3::Distance(t->position(), at), 0.0f, 1e-4f) << what << " is at (" << t->position().x << ", "
                                                                 << t->position().y << ")";
}

}  // namespace

TEST_F(SamplesTest, EachHeldKeyMovesEverySampleOneUnitASecondItsWay) {
  Build();
  world.Step();
  struct Case {
    KeyCode key;
    Vector3 direction;
  };
  Vector3 expected;
  for (Case c : {Case{KeyCode::D, Vector3::right()}, Case{KeyCode::W, Vector3::up()}, Case{KeyCode::A, Vector3::left()},
                 Case{KeyCode::S, Vector3::down()}, Case{KeyCode::D, Vector3::right()}}) {
    Hold({c.key}, 60);
    // Positions accumulate over the cases: (1,0), (1,1), (0,1), (0,0), then (1,0) again. An error
    // in one direction therefore shows in the later cases too.
    expected += c.direction;
    ExpectAt(controlled, expected, "the injected controller");
    ExpectAt(single, expected, "the scene singleton");
    ExpectAt(signalled, expected, "the signal receiver");
  }
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

TEST_F(SamplesTest, UpAndDownTogetherCancelOut) {
  Build();
  world.Step();
  // A last-key-wins rule would leave the objects half a unit away after 30 frames.
  Hold({KeyCode::W, KeyCode::S}, 30);
  ExpectAt(controlled, {}, "the injected controller");
  ExpectAt(single, {}, "the scene singleton");
  ExpectAt(signalled, {}, "the signal receiver");
}

TEST_F(SamplesTest, TheSignalGoesOnlyInFramesWithAKeyHeldEvenANonDirectionOne) {
  Build();
  world.Step(5);
  EXPECT_TRUE(counter->heard.empty()) << "no key, no signal";
  // Space is no direction, yet each of the 3 frames it is held sends a record with all four flags
  // false.
  Hold({KeyCode::Space}, 3);
  ASSERT_EQ(counter->heard.size(), 3u);
  for (const InputSignalData& d : counter->heard) EXPECT_FALSE(d.IsUp || d.IsDown || d.IsLeft || d.IsRight);
  counter->heard.clear();
  Hold({KeyCode::A, KeyCode::W}, 1);
  // Two keys in one frame give one record with both flags set, not one record per key.
  ASSERT_EQ(counter->heard.size(), 1u);
  EXPECT_TRUE(counter->heard[0].IsLeft && counter->heard[0].IsUp);
  EXPECT_FALSE(counter->heard[0].IsRight || counter->heard[0].IsDown);
}

TEST_F(SamplesTest, WithoutTheirDependenciesTheInjectionSamplesHoldStillAndSaySoOnce) {
  Build(/*withInput=*/false, /*withSingle=*/false);
  world.Step();
  Hold({KeyCode::D}, 30);
  ExpectAt(controlled, {}, "the injected controller");
  // Over 30 frames with the key held each sample warns once, not once a frame. Neither class name
  // contains the other, so the two counts do not mix.
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "PlayerController"), 1);
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "PlayerMoveController"), 1);
  // The signal sample needs neither, and still moves.
  ExpectAt(signalled, Vector3::right() * 0.5f, "the signal receiver");
}

TEST_F(SamplesTest, AnInjectedSingletonAloneMissingStopsOnlyItsMover) {
  Build(/*withInput=*/true, /*withSingle=*/false);
  world.Step();
  Hold({KeyCode::W}, 30);
  // 30 frames are half a second, so the controller moves 0.5 at one unit a second although the
  // mover beside it is idle.
  ExpectAt(controlled, Vector3::up() * 0.5f, "the injected controller");
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "its PlayerSingle"), 1);
}

TEST(MoneySample, TheButtonIsPressableFromTwentyAndTheTextFollowsTheMoney) {
  mftest::FrameworkWorld world;
  GameObject* system = world.Create("System");
  ui::Canvas* canvas = ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
  ui::Text* text = ui::UIFactory::CreateText("Money", canvas->transform(), {}, {300, 80}, "");
  ui::Button* button = ui::UIFactory::CreateButton("Spend", canvas->transform(), {0, -200}, {300, 120}, "-20");
  {
    ConstructionScope scope(world.scene());
    system->AddComponent<MonoDI>();
    system->AddComponent<MoneySystem>();
    canvas->gameObject()->AddComponentWith<MoneyExample>([&](MoneyExample& m) {
      // The text and button must exist before this, since the component works on the objects
      // handed to it here.
      m.MoneyText = text;
      m.Decrement = button;
    });
  }
  struct Case {
    int money;
    bool pressable;
    const char* shown;
  };
  // 19 and 20 sit on either side of the limit. The order turns the button on, off and on again,
  // and 1500 shows that thousands are shortened with the remainder dropped.
  for (Case c : {Case{19, false, "19"}, Case{20, true, "20"}, Case{0, false, "0"}, Case{1500, true, "1k"}}) {
    MoneySystem::SetPlayerMoney(c.money);
    // The change reaches the button and the text by the end of this frame.
    world.Step();
    EXPECT_EQ(button->interactable(), c.pressable) << c.money;
    EXPECT_EQ(text->text(), c.shown) << c.money;
  }
}

TEST(RigidbodySample, NamesTheObjectOfItsBodyOnce) {
  mftest::FrameworkWorld world;
  world.Create("System")->AddComponent<MonoDI>();
  GameObject* crate = world.Create("Crate");
  // Kinematic, so gravity does not pull the crate down during the steps.
  crate->AddComponentWith<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
  crate->AddComponent<GetRigidbody>();
  // Three frames but one line expected: the name is not logged again on later frames.
  world.Step(3);
  EXPECT_EQ(world.log().Count(LogLevel::Info, "Crate"), 1);
}
