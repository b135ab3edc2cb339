/*
 * Follows a finish signal from the bus to the result screen. The handler waits for a delay, then
 * has the UI controller switch to Win or Lose, and on a win fills the result panel with the points
 * and level number. The fixture's constructor builds the whole scene, and the screens write their
 * names to a shared list when shown, so a test can tell which switches took place. Tests that look
 * only at the switch clear that list after the first step, since the controller shows its default
 * screen at its start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/LevelFlow.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/FinishLevelHandler.h"
#include "framework/ui/FinishView.h"
#include "framework/ui/UIConteroller.h"
#include "framework/ui/UIState.h"
#include "tests/support/FrameworkWorld.h"

using Template::EUIState;
using Template::FinishSignal;
using Template::UIConteroller;

namespace {

// The screens have no pointer to the fixture, so they report through this list. It outlives a
// single test and is emptied by the fixture's constructor.
std::vector<std::string> g_shown;

class Screen : public Template::Injected<Screen, Template::UIState> {
 public:
  void Initialize() override {}
  void ActivateUI() override {
    // Records the state the screen stands for, not its object name, so the tests compare against
    // state names such as "Win".
    g_shown.push_back(Template::EUIStateName(State()));
    gameObject()->SetActive(true);
  }
  void DeactivateUI() override { gameObject()->SetActive(false); }
};

// A level scene's pieces: the system object, the UI controller with a Start, Win and Lose
// screen, the finish handler and the result panel.
class FinishLevelTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  Template::FinishLevelHandler* handler = nullptr;
  Template::FinishView* view = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* earn = nullptr;
  engine::ui::Text* earnText = nullptr;
  engine::ui::Text* levelText = nullptr;

  FinishLevelTest() {
    // Drops what an earlier test in the same process left behind, before any screen of this one
    // can write to it.
    g_shown.clear();
    engine::ConstructionScope scope(world.scene());
    engine::GameObject* system = world.Create("System");
    system->AddComponent<Template::MonoDI>();
    system->AddComponent<Template::WaitSystem>();
    Template::AddLevelFlowServices(system);

    engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
    canvas->gameObject()->AddComponent<UIConteroller>();
    // The state is set right after the component is added, while the construction scope is still
    // open, so the controller finds the screens already labelled when it starts.
    for (EUIState s : {EUIState::Start, EUIState::Lose, EUIState::Win})
      world.Create(Template::EUIStateName(s), canvas->transform())->AddComponent<Screen>()->SetState(s);

    handler = world.Create("Finish")->AddComponent<Template::FinishLevelHandler>();
    engine::GameObject* viewObject = world.Create("Result");
    view = viewObject->AddComponent<Template::FinishView>();
    panel = engine::ui::UIFactory::CreateElement("Panel", canvas->transform())->gameObject();
    earn = engine::ui::UIFactory::CreateElement("Earn", panel->transform())->gameObject();
    earnText = engine::ui::UIFactory::CreateText("EarnText", earn->transform(), {}, {200, 50}, "");
    levelText = engine::ui::UIFactory::CreateText("LevelText", panel->transform(), {}, {200, 50}, "");
    // The view's parts and the handler's link to the view are plain fields and must be filled
    // before the first Step. Tests that change a delay do so in the same gap, between construction
    // and that step.
    view->_view = panel;
    view->_earn = earn;
    view->_earnText = earnText;
    view->_levelText = levelText;
    handler->_success = view;
  }

  // Goes through the current MonoDI instance and not a stored one, so it also works after a test
  // has loaded a new scene with its own system object.
  void Fire(FinishSignal s) { Template::MonoDI::Instance()->signalBus().Fire(s); }
  static FinishSignal Signal(bool win, int points, bool show) {
    FinishSignal s;
    s.IsWin = win;
    s.AmountOfPoints = points;
    s.ShowPoints = show;
    return s;
  }
};

}  // namespace

TEST_F(FinishLevelTest, AWinSwitchesAfterTheDelayThenFillsThePanel) {
  // Stored before the signal is fired, because the panel reads the count to build its "Level 4"
  // line.
  engine::Preferences::SetInt("TotalFinishedScenes", 4);
  world.Step();
  EXPECT_FALSE(panel->activeSelf()) << "hidden from the start";
  g_shown.clear();

  Fire(Signal(true, 20, true));
  // The default win delay is two seconds: nothing has happened at 1.9 s, neither screen nor state,
  // and both have changed at 2.05 s.
  world.StepSeconds(1.9);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  world.StepSeconds(0.15);
  EXPECT_EQ(g_shown, std::vector<std::string>{"Win"});
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(earn->activeSelf());
  EXPECT_EQ(earnText->text(), "$20");
  EXPECT_EQ(levelText->text(), "Level 4");
}

TEST_F(FinishLevelTest, OnlyTheFirstSignalOfASceneCountsLaterOnesOnlyWarn) {
  // Only the losing delay is shortened. The three seconds stepped below also exceed the default
  // winning delay of two seconds, so an ignored win that had been scheduled after all would show
  // up in the list.
  handler->_delayOnLose = 0.5f;
  world.Step();
  g_shown.clear();
  Fire(Signal(false, 0, false));
  // Differs from the first signal in its result, so a handler that took the latest signal would
  // end on Win. Both later signals are counted as warnings.
  Fire(Signal(true, 50, true));
  Fire(Signal(false, 0, false));
  world.StepSeconds(3);
  EXPECT_EQ(g_shown, std::vector<std::string>{"Lose"});
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "Ignore second time call"), 2);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(FinishLevelTest, PointsHiddenStillSetTheText) {
  // With a delay of zero the switch still needs no more than the one step that follows the signal.
  handler->_delayOnWin = 0.0f;
  world.Step();
  Fire(Signal(true, 12345, false));
  world.Step();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(earn->activeSelf());
  // 12345 is 12.3 thousand, written with a comma as the decimal mark and a K. The amount is set
  // although its parent object is hidden, so showing it later would not reveal stale text.
  EXPECT_EQ(earnText->text(), "$12,3K");
}

TEST_F(FinishLevelTest, TheDelayedSwitchOutlivesTheHandlerButNotTheScene) {
  world.Step();
  g_shown.clear();
  Fire(Signal(false, 0, false));
  // The handler goes while its switch is still waiting. The wait therefore cannot belong to the
  // handler's object; 2.1 s is just past the default losing delay.
  engine::Destroy(handler->gameObject());
  world.StepSeconds(2.1);
  EXPECT_EQ(g_shown, std::vector<std::string>{"Lose"});

  // A fresh level: the signal comes, and the scene is left before the delay is over.
  world.engine().LoadEmptyScene("Next");
  g_shown.clear();
  {
    engine::ConstructionScope scope(world.scene());
    // This scene has no UI controller and no screens, so a call that survived the next load could
    // not add to the list. It would show only as the warning counted at the end.
    engine::GameObject* system = world.Create("System");
    system->AddComponent<Template::MonoDI>();
    system->AddComponent<Template::WaitSystem>();
    world.Create("Finish")->AddComponent<Template::FinishLevelHandler>();
  }
  world.Step();
  Fire(Signal(true, 1, true));
  // Loaded with no step after the signal, so the delayed call is still waiting when its scene
  // goes.
  world.engine().LoadEmptyScene("Left");
  world.StepSeconds(3);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "requested after the controller was destroyed"), 0)
      << "the call itself is gone, not just dropped by the controller";
}

TEST_F(FinishLevelTest, CollectRunsThePanelsActionsInOrder) {
  std::vector<int> order;
  view->_onPress.AddListener([&] { order.push_back(1); });
  view->_onPress.AddListener([&] { order.push_back(2); });
  // Called without a signal or a step: the listeners run inside the call, in the order they were
  // added. They hold a reference to the local vector, which must still exist at this point.
  view->OnCollect();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
