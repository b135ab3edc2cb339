/*
 * Records what the UI controller tells its screens and compares the exact sequence of calls. Build
 * makes a controller with one child screen per requested state, and the first Step starts it: the
 * screens are initialised, then told to show or hide for the default state. Later switches go
 * through the static OnSwitchUI, as they would from code that holds no controller. The call list
 * is shared by the screens and cleared before each switch whose calls are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/di/MonoDI.h"
#include "framework/ui/UIConteroller.h"
#include "framework/ui/UIState.h"
#include "tests/support/FrameworkWorld.h"

using Template::EUIState;
using Template::UIConteroller;

namespace {

// Filled by the screens in call order. Build clears it, so entries from an earlier test do not
// shift the positions checked by index.
std::vector<std::string> g_calls;

// A screen that records what the controller tells it, and what CurrentState read at the time.
class Screen : public Template::Injected<Screen, Template::UIState> {
 public:
  void Initialize() override { g_calls.push_back("init " + name()); }
  void ActivateUI() override {
    // The state is read during the call, which is the only moment that shows whether it was set
    // before or after the screen was told.
    g_calls.push_back(std::string("show ") + name() + " seeing " + Template::EUIStateName(UIConteroller::CurrentState()));
    gameObject()->SetActive(true);
  }
  void DeactivateUI() override {
    g_calls.push_back("hide " + name());
    gameObject()->SetActive(false);
  }
};

class UIConterollerTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;

  // The screens become children in the order of the given states, and the expected call order in
  // the tests follows from that. Passing the same state twice is allowed and makes two screens
  // with the same name.
  UIConteroller* Build(EUIState defaultState, std::vector<EUIState> states) {
    g_calls.clear();
    engine::ConstructionScope scope(world.scene());
    world.Create("System")->AddComponent<Template::MonoDI>();
    engine::GameObject* root = world.Create("Canvas");
    auto* controller = root->AddComponent<UIConteroller>();
    controller->defaultState = defaultState;
    for (EUIState s : states) {
      engine::GameObject* go = world.Create(Template::EUIStateName(s), root->transform());
      go->AddComponent<Screen>()->SetState(s);
    }
    return controller;
  }

  engine::GameObject* ScreenObject(const char* name) { return world.scene().Find(name); }
};

}  // namespace

TEST_F(UIConterollerTest, StartInitialisesAndHidesEveryScreenThenShowsTheDefaultOnTop) {
  Build(EUIState::Start, {EUIState::Start, EUIState::Game, EUIState::Lose, EUIState::Win});
  world.Step();
  // Four init calls and four show or hide calls make eight. The check is an ASSERT because the
  // lines below index into the list.
  ASSERT_GE(g_calls.size(), 8u);
  EXPECT_EQ(g_calls[0], "init Start");
  EXPECT_EQ(g_calls[3], "init Win");
  // Initialising is finished for all four screens before the first is shown or hidden, so a screen
  // may count on the others being ready.
  EXPECT_EQ(g_calls[4], "show Start seeing Start");
  EXPECT_EQ(g_calls[5], "hide Game");
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  engine::GameObject* start = ScreenObject("Start");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->activeSelf());
  // Four siblings have indices 0 to 3. Start was created first, so index 3 means it was moved to
  // the end, where it is drawn over the others.
  EXPECT_EQ(start->transform()->GetSiblingIndex(), 3);
  EXPECT_EQ(ScreenObject("Game"), nullptr);  // inactive objects are not found by name
}

TEST_F(UIConterollerTest, SwitchSetsTheStateBeforeTheScreenIsToldAndRepeatsAreCarriedOut) {
  Build(EUIState::Game, {EUIState::Start, EUIState::Game, EUIState::Win});
  world.Step();
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Game);

  g_calls.clear();
  UIConteroller::OnSwitchUI()(EUIState::Win);
  // The screens are told in the order they were created, even though showing Game at the start had
  // moved it to the end of its siblings.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hide Start", "hide Game", "show Win seeing Win"}));

  g_calls.clear();
  // Asking for the state already in force is not skipped: the screen is told to show again.
  UIConteroller::OnSwitchUI()(EUIState::Win);
  EXPECT_EQ(g_calls.back(), "show Win seeing Win");

  // No screen stands for Lose: every screen hides, the state changes all the same.
  g_calls.clear();
  UIConteroller::OnSwitchUI()(EUIState::Lose);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hide Start", "hide Game", "hide Win"}));
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Lose);
}

TEST_F(UIConterollerTest, TwoScreensOfOneStateStopTheStartWithAnErrorAndSwitchNothing) {
  Build(EUIState::Game, {EUIState::Start, EUIState::Start});
  world.Step();
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "two screens stand for Start"), 1);
  // Both screens are initialised before the clash is found, and no show or hide follows. The
  // default state is not taken over either.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"init Start", "init Start"}));
  EXPECT_NE(UIConteroller::CurrentState(), EUIState::Game);
}

TEST_F(UIConterollerTest, ARequestAfterTheControllerIsGoneIsDroppedWithAWarning) {
  Build(EUIState::Game, {EUIState::Game});
  world.Step();
  // Loading the next scene destroys the controller, but OnSwitchUI is static and can still be
  // called.
  world.engine().LoadEmptyScene("Next");
  UIConteroller::OnSwitchUI()(EUIState::Lose);
  // The previous scene's state is kept until the next controller starts.
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Game);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "after the controller was destroyed"), 1);
}
