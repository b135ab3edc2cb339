/*
 * Checks the start menu from its typed title to its exit, and then a progress bar. The menu tests
 * call Build, step world time and read the title, tweens and scales; a simulated click on the play
 * button sends the start signal, switches the state to Game and sets off the exit animation. Build
 * is separate from the fixture's setup so that a test can store preferences first. The progress
 * bar test stands apart, with its own world, and feeds progress values straight to the view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/LevelFlow.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/OnStartLevel.h"
#include "framework/ui/StartMenu.h"
#include "framework/ui/UIConteroller.h"
#include "framework/ui/UiProgressView.h"
#include "framework/ui/UiProgressViewBar.h"
#include "tests/support/FrameworkWorld.h"

using namespace engine;
using Template::EUIState;
using Template::StartMenu;
using Template::UIConteroller;

namespace {

// Hears the level's start and notes the UI state it saw then.
class StartListener : public Template::Injected<StartListener> {
 public:
  static void Declare(Template::Declarer<StartListener>& d) { d.Sub<&StartListener::OnStart>(); }
  std::vector<EUIState> seen;
  // Reads the state inside the handler, because by the time the click returns to the test the
  // switch to Game has already been made.
  void OnStart(Template::OnStartLevel) { seen.push_back(UIConteroller::CurrentState()); }
};

// Corners 0 and 2 lie diagonally opposite, so their average is the middle of the rectangle
// whatever its pivot. The cast is unchecked: the transform passed in must really be a
// RectTransform.
Vector2 Centre(Transform* t) {
  Vector3 c[4];
  static_cast<ui::RectTransform*>(t)->GetWorldCorners(c);
  return (Vector2(c[0]) + Vector2(c[2])) * 0.5f;
}

class StartMenuTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  StartMenu* menu = nullptr;
  StartListener* listener = nullptr;

  // The scope closes when this returns, so the objects are complete before the caller's first
  // Step. Preferences that affect the title must be written before this call.
  void Build() {
    ConstructionScope scope(world.scene());
    engine::GameObject* system = world.Create("System");
    system->AddComponent<Template::MonoDI>();
    system->AddComponent<Template::WaitSystem>();
    Template::AddLevelFlowServices(system);
    listener = world.Create("Listener")->AddComponent<StartListener>();
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
    // With Start as the default state, the controller shows the menu by itself and the entrance
    // runs without any signal from the test.
    canvas->gameObject()->AddComponent<UIConteroller>()->defaultState = EUIState::Start;
    ui::Image* bg = ui::UIFactory::CreateImage("Menu", canvas->transform(), {}, {1080, 1920}, Color(0.1f, 0.1f, 0.2f));
    menu = bg->gameObject()->AddComponentWith<StartMenu>([&](StartMenu& m) {
      m.SetState(EUIState::Start);
      m.bg = bg;
      // The label starts with text in it, so an empty title after the first step proves that the
      // menu cleared it.
      m.text = ui::UIFactory::CreateLabel("Title", bg->transform(), {0, 300}, {900, 150}, "placeholder", 96.0f);
      m.play = ui::UIFactory::CreateButton("Play", bg->transform(), {0, -300}, {400, 160}, "Play");
    });
  }
  std::string Title() { return menu->text->text(); }
};

}  // namespace

TEST_F(StartMenuTest, TypesTheLevelNumberAtAPaceOfItsLength) {
  Build();
  world.Step();
  EXPECT_EQ(Title(), "") << "emptied by Initialize, typed from the frame after the entrance";
  // Seven characters in 0.35 s is 0.05 s a character. At 0.2 s the title is partly typed, and at
  // 0.4 s it is complete.
  world.StepSeconds(0.2);
  EXPECT_GT(Title().size(), 0u);
  EXPECT_LT(Title().size(), 7u) << "LEVEL 1 is seven characters: 0.35 s";
  world.StepSeconds(0.2);
  EXPECT_EQ(Title(), "LEVEL 1");
  EXPECT_TRUE(menu->playT.IsActive()) << "the play button pulses";
}

TEST_F(StartMenuTest, AfterFiveWonLevelsItTypesLevelSix) {
  // The stored count is the number of the level to play, one more than the levels won: 6 is shown
  // as LEVEL 6 without adding anything.
  Preferences::SetInt("TotalFinishedScenes", 6);
  Build();
  world.StepSeconds(0.5);
  EXPECT_EQ(Title(), "LEVEL 6");
}

TEST_F(StartMenuTest, PlayAnnouncesTheStartOnceBeforeSwitchingToGameThenTheMenuLeaves) {
  Build();
  world.StepSeconds(0.5);
  // Goes through pointer input at the button's position and not through Press, so the button must
  // also be visible and reachable there.
  world.Click(Centre(menu->play->transform()));
  ASSERT_EQ(listener->seen.size(), 1u) << "exactly one OnStartLevel";
  EXPECT_EQ(listener->seen[0], EUIState::Start) << "handlers run before the state changes";
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Game);

  // Two stages of the exit are looked at: after 0.3 s the pulse has been killed, and after 0.6 s
  // the menu has faded, shrunk and switched itself off. The pulse has to stop, as it would
  // otherwise go on writing the scale that the exit brings to zero.
  world.StepSeconds(0.3);
  EXPECT_FALSE(menu->playT.IsActive()) << "the pulse is killed by the exit";
  world.StepSeconds(0.3);
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_EQ(menu->play->transform()->localScale(), Vector3::zero());
  EXPECT_EQ(menu->text->transform()->localScale(), Vector3::zero());
  EXPECT_NEAR(menu->bg->alpha(), 0.0f, 1e-6f);

  // Hiding a hidden menu does nothing: it stays as it is, and nothing is logged.
  menu->DeactivateUI();
  world.StepSeconds(0.5);
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

TEST(UiProgressView, TheBarTakesItsShareOfTheMeasuredWidthHeldToTheTrack) {
  mftest::FrameworkWorld world;
  ui::Canvas* canvas = ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
  GameObject* panel = ui::UIFactory::CreateElement("Panel", canvas->transform(), {}, {500, 100})->gameObject();
  ui::RectTransform* bar = ui::UIFactory::CreateElement("Bar", panel->transform(), {}, {400, 24});
  ui::Text* current = ui::UIFactory::CreateText("Current", panel->transform(), {-250, 0}, {80, 60}, "");
  ui::Text* next = ui::UIFactory::CreateText("Next", panel->transform(), {250, 0}, {80, 60}, "");
  auto* view = panel->AddComponentWith<Template::UiProgressViewBar>([&](Template::UiProgressViewBar& b) {
    b._bar = bar;
    b._currentLevelText = current;
    b._nextLevelText = next;
  });
  auto* progress = canvas->gameObject()->AddComponentWith<Template::UiProgressView>([&](Template::UiProgressView& v) {
    v._panel = panel;
    v._viewBar = view;
  });
  // The track length is measured from the bar's starting width of 400, before any progress
  // arrives. Later widths are shares of this stored length.
  EXPECT_FLOAT_EQ(view->totalBarLength(), 400.0f);

  struct Case {
    float fraction;
    float width;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Fractions outside 0 to 1 are held to the ends: 1.5 gives 400 and -0.25 gives 0. NaN compares
  // false with everything, so a plain clamp could let it through; here it must give 0. The full
  // bar straight after the empty one shows that the share is taken of the stored length, not of
  // the current width.
  for (Case c : {Case{0.5f, 200.0f}, Case{0.0f, 0.0f}, Case{1.0f, 400.0f}, Case{1.5f, 400.0f}, Case{-0.25f, 0.0f},
                 Case{nan, 0.0f}}) {
    progress->SignalOnEvent({true, c.fraction, 3, 4});
    EXPECT_FLOAT_EQ(bar->rect().width, c.width) << "fraction " << c.fraction;
    EXPECT_FLOAT_EQ(bar->rect().height, 24.0f);
  }
  EXPECT_EQ(current->text(), "3");
  EXPECT_EQ(next->text(), "4");
  EXPECT_TRUE(panel->activeSelf());

  // Hidden, the bar is still brought up to date.
  progress->SignalOnEvent({false, 0.25f, 7, 8});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(bar->rect().width, 100.0f);
  EXPECT_EQ(next->text(), "8");
}
