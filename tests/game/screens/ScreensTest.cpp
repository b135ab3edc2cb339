/*
 * Plays the start, game, lose and win screens on a headless world and checks what they show at
 * given moments. Time moves in frames of 1/60 s, so animation steps are checked just before and
 * just after they are due. Input goes in as clicks and key presses, and the results are read from
 * the screens' objects, the current UI state, the saved progression, the log and the analytics
 * file. The fixture's screen pointers belong to the loaded scene and have to be looked up again
 * after a scene change. The last tests cover loading: a level without money, and saved progress
 * beyond the last level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/analytics/AnalyticsService.h"
#include "framework/levels/SceneProgression.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/Tutorial.h"
#include "game/scenes/LevelScene.h"
#include "game/screens/OrderedEnabled.h"
#include "game/screens/UIFinishState.h"
#include "game/screens/UIGameState.h"
#include "game/screens/UILoseState.h"
#include "game/screens/UIStartState.h"
#include "tests/support/GameWorld.h"

using engine::Vector2;
using game::UIFinishState;
using game::UIGameState;
using game::UILoseState;
using game::UIStartState;
using Template::EUIState;
using Template::SceneProgression;
using Template::UIConteroller;

namespace {

// Rounds both times to frame numbers and steps the difference, so rounding does not add up over
// many calls: from 0.1 s (frame 6) to 0.25 s (frame 15) it steps 9 frames. A time that is not
// later steps nothing, though the clock still takes its value.
void StepFramesTo(mftest::GameWorld& world, double& clock, double at) {
  const int frames = static_cast<int>(std::lround(at * 60.0) - std::lround(clock * 60.0));
  if (frames > 0) world.Step(frames);
  clock = at;
}

// Read the point while the component is alive; it can then be clicked again after its screen has
// begun to leave.
Vector2 ScreenOf(engine::Component* c) {
  return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, c->transform()->position());
}
// Reads x alone, which is enough for elements scaled evenly: 0 means not popped in yet, 1 full
// size.
float ScaleOf(engine::Component* c) { return c->transform()->localScale().x; }

// The shipped level 1 on the headless test world, with its four screens.
class ScreensTest : public ::testing::Test {
 protected:
  mftest::GameWorld world;
  // Not owned. These four dangle once the scene is replaced, until Find runs again.
  UIStartState* start = nullptr;
  UIGameState* overlay = nullptr;
  UILoseState* lose = nullptr;
  UIFinishState* win = nullptr;

  // One frame runs before the lookup, so the tests start from a scene that has already been
  // stepped.
  void Load() {
    world.LoadLevel(1);
    world.Step();
    Find();
  }
  // The true argument takes in inactive objects, which is needed because three of the four screens
  // are off at load. A failed ASSERT leaves this helper but not the calling test.
  void Find() {
    engine::Scene& s = world.scene();
    start = s.FindObjectOfType<UIStartState>(true);
    overlay = s.FindObjectOfType<UIGameState>(true);
    lose = s.FindObjectOfType<UILoseState>(true);
    win = s.FindObjectOfType<UIFinishState>(true);
    ASSERT_TRUE(start && overlay && lose && win);
  }
  // Goes through the same switch callback as the game, after making sure that one is set.
  void Switch(EUIState state) {
    ASSERT_TRUE(UIConteroller::OnSwitchUI());
    UIConteroller::OnSwitchUI()(state);
  }
  // Steps to `at` seconds after a moment, in whole frames of the fixed clock (1/60 s).
  void StepTo(double& clock, double at) { StepFramesTo(world, clock, at); }
  // Waits for pending lines to be written before opening the file, as a count taken too early
  // could miss the latest events.
  std::vector<std::string> AnalyticsLines() {
    Template::AnalyticsService::Current()->Named().WaitWritten();
    std::ifstream in(world.profile() / Template::AnalyticsService::NamedFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Counts lines, not occurrences: a line holding the text twice adds one. Callers put the quotes
  // into the text so that a longer word does not match.
  static int Count(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(what) != std::string::npos;
    return n;
  }
};

TEST_F(ScreensTest, AtLoadEveryScreenIsSetUpAndOnlyTheStartScreenShowsOnTop) {
  Load();
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  EXPECT_TRUE(start->gameObject()->activeSelf());
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  EXPECT_FALSE(lose->gameObject()->activeSelf());
  EXPECT_FALSE(win->gameObject()->activeSelf());
  // The last of four siblings, indices 0 to 3, is drawn over the others.
  EXPECT_EQ(start->transform()->GetSiblingIndex(), 3);
  EXPECT_TRUE(start->t.IsActive()) << "the start button pulses from Initialize on";

  EXPECT_EQ(lose->level->text(), "");
  EXPECT_EQ(lose->failed->text(), "");
  // Scale 0 keeps the button out of sight until its pop, even when the screen itself is switched
  // on.
  EXPECT_EQ(ScaleOf(lose->restart.get()), 0.0f);
  EXPECT_EQ(win->level->text(), "");
  EXPECT_EQ(win->completed->text(), "");
  // The initial text has a space before the coin; once the count has written the amount, the space
  // is gone.
  EXPECT_EQ(win->amount->text(), "0 <sprite=4>");
  EXPECT_EQ(win->earned->localScale().x, 0.0f);
  EXPECT_EQ(ScaleOf(win->claim.get()), 0.0f);

  // The money counter, the three buy buttons and the sell area, each at its hidden place.
  ASSERT_EQ(overlay->_orderedEnableds.size(), 5u);
  for (const auto& e : overlay->_orderedEnableds) {
    const Vector2 at = e->rectTransform()->anchoredPosition();
    EXPECT_EQ(at, e->ReversDefaultPosition()) << e->gameObject()->name();
    // Guards against a default position that equals its hidden one, in which case the element
    // would never be seen to move.
    EXPECT_NE(at, e->defaultPosition) << e->gameObject()->name();
  }
}

// The hidden place is the shown one multiplied by the factors, x and y apart: shown (-160, 470)
// with factors -1 and 1 gives (160, 470), and (10, 20) with 2 and 1 gives (20, 20).
TEST(OrderedEnabledTest, HidesEachCoordinateByItsFactor) {
  struct Case {
    int x, y;
    Vector2 shown, hidden;
  };
  const Case cases[] = {
      {1, -1, {0, 120}, {0, -120}},       // above its anchor: hides as far below it
      {0, 0, {35, -80}, {0, 0}},          // factors 0: at the anchor
      {-1, 1, {-160, 470}, {160, 470}},   // at the right edge: out sideways
      {2, 1, {10, 20}, {20, 20}},
  };
  mftest::GameWorld world;
  auto* canvas = engine::ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
  for (const Case& c : cases) {
    engine::ui::RectTransform* rect = engine::ui::UIFactory::CreateElement("E", canvas->transform(), c.shown);
    auto* e = rect->gameObject()->AddComponent<game::OrderedEnabled>();
    e->X = c.x;
    e->Y = c.y;
    // Called after the factors and the shown position are in place, because it records that
    // position as the default and moves the element away at once.
    e->SetUp();
    EXPECT_EQ(e->defaultPosition, c.shown);
    EXPECT_EQ(rect->anchoredPosition(), c.hidden);
    EXPECT_EQ(e->ReversDefaultPosition(), c.hidden);
  }
}

// Follows one change from start to game and back. The start screen's exit and the overlay's entry
// run at the same time, so the checks at 0.1, 0.25 and 0.65 s look at both.
TEST_F(ScreensTest, StartLeavesInAFifthOfASecondAndTheOverlaySlidesInElementByElement) {
  Load();
  int hints = 0;
  auto hint = game::Tutorial::ShowTutorial1.Subscribe([&] { ++hints; });
  world.Click(ScreenOf(start->startGame.get()));
  ASSERT_EQ(UIConteroller::CurrentState(), EUIState::Game);
  EXPECT_FALSE(start->t.IsActive()) << "the exit kills the pulse";
  EXPECT_TRUE(overlay->gameObject()->activeSelf());

  double clock = 0.0;
  StepTo(clock, 0.1);
  EXPECT_TRUE(start->gameObject()->activeSelf());
  EXPECT_GT(start->bg->alpha(), 0.0f);
  const auto& elements = overlay->_orderedEnableds;
  // Half a unit of tolerance, so an element counts as shown when its move has ended but for
  // rounding.
  auto shown = [&](size_t k) {
    return engine::Vector2::Distance(elements[k]->rectTransform()->anchoredPosition(), elements[k]->defaultPosition) <
           0.5f;
  };
  // Frame 15, three frames after the 0.2 s exit should be over. The first element's move has ended
  // by now, while the fifth has yet to start.
  StepTo(clock, 0.25);
  EXPECT_FALSE(start->gameObject()->activeSelf()) << "gone after 0.2 s";
  EXPECT_EQ(ScaleOf(start->startGame.get()), 0.0f);
  EXPECT_NEAR(start->bg->alpha(), 0.0f, 1e-6f);
  EXPECT_TRUE(shown(0)) << "the first element has moved in 0.2 s";
  EXPECT_FALSE(shown(4)) << "the last starts 0.4 s in";
  EXPECT_EQ(hints, 0);
  EXPECT_FALSE(overlay->slidIn());
  // Starts are 0.1 s apart and a move takes 0.2 s, so the fifth element runs from 0.4 to 0.6 s;
  // the check leaves three frames to spare.
  StepTo(clock, 0.65);
  for (size_t k = 0; k < elements.size(); ++k) EXPECT_TRUE(shown(k)) << k;
  EXPECT_EQ(hints, 1) << "the tutorial's first hint, once the overlay is in";
  EXPECT_TRUE(overlay->slidIn());

  // Shown again in the same scene, the start screen shows nothing.
  Switch(EUIState::Start);
  world.Step();
  EXPECT_TRUE(start->gameObject()->activeSelf());
  EXPECT_EQ(ScaleOf(start->startGame.get()), 0.0f);
  EXPECT_NEAR(start->bg->alpha(), 0.0f, 1e-6f);
  // The overlay leaves element by element, 0.1 s apart.
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  // Times count from here, one frame after the switch. The checks at 0.95 and 1.05 s therefore
  // fall on frames 58 and 64 of the exit, either side of its 60.
  clock = 0.0;
  // The moves take 0.5 s of delays, then the rest of the five durations (1 s in all), then a frame.
  StepTo(clock, 0.95);
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  StepTo(clock, 1.05);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  for (const auto& e : elements) EXPECT_EQ(e->rectTransform()->anchoredPosition(), e->ReversDefaultPosition());
}

// The same key is pressed twice: first while the overlay is inactive, where it must do nothing,
// then during the fight, where it must lose the level.
TEST_F(ScreensTest, LKeySwitchesToLoseAndTheLoseScreenTypesItsTitlesThenPopsRestart) {
  Load();
  world.PressKey(engine::KeyCode::L);
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start) << "the shortcut is the overlay's: not on the start screen";
  world.StartFight();
  world.PressKey(engine::KeyCode::L);
  ASSERT_EQ(UIConteroller::CurrentState(), EUIState::Lose);
  EXPECT_TRUE(lose->gameObject()->activeSelf());

  // Starting at one frame instead of zero keeps the later times true: the step to 0.2 s runs 11
  // frames, not 12.
  double clock = 1.0 / 60.0;  // the key went down a frame ago
  StepTo(clock, 0.2);
  EXPECT_NEAR(lose->bg->alpha(), 0.7f, 0.01f);
  const std::string typed = lose->level->text();
  EXPECT_FALSE(typed.empty());
  // At 0.2 s, 0.1 of the 0.25 s of typing has passed, so the five letters cannot all be there.
  EXPECT_LT(typed.size(), 5u) << "\"level\" takes 0.25 s from 0.1 s";
  EXPECT_EQ(lose->failed->text(), "") << "\"Failed\" starts at 0.25 s";
  // 0.34 s rounds to frame 20, the last one before the pop is due at frame 21.
  StepTo(clock, 0.34);
  EXPECT_EQ(ScaleOf(lose->restart.get()), 0.0f) << "restart pops from 0.35 s";
  StepTo(clock, 0.5);
  EXPECT_GT(ScaleOf(lose->restart.get()), 0.3f);
  StepTo(clock, 0.6);
  EXPECT_EQ(lose->level->text(), "level");
  EXPECT_EQ(lose->failed->text(), "Failed");
  EXPECT_GE(ScaleOf(lose->restart.get()), 1.0f);
  StepTo(clock, 1.0);
  // A button resting at full size would stay at 1, so a value above 1.02 shows that the pulse has
  // taken over from the pop.
  EXPECT_GT(ScaleOf(lose->restart.get()), 1.02f) << "then it pulses";
}

// The count lasts a millisecond for each unit and starts at 0.65 s: 2500 units end at 0.65 + 2.5 =
// 3.15 s. A reward of 0 has nothing to count and is done about a frame after the start, hence
// 0.67.
TEST(WinScreenTest, CountsTheRewardUpAMillisecondAUnitThenPopsClaim) {
  struct Case {
    int reward;
    double countEnds;  // 0.65 s in, the count starts
  };
  for (const Case c : {Case{2500, 3.15}, Case{0, 0.67}}) {
    SCOPED_TRACE(c.reward);
    // A new world for each reward, so the second case does not begin on a finished level.
    mftest::GameWorld w;
    w.LoadLevel(1);
    w.StartFight();
    auto* s = w.scene().FindObjectOfType<UIFinishState>(true);
    ASSERT_NE(s, nullptr);
    // Set before the switch to Win, so the amount is in place whenever the screen asks for it. The
    // lambda holds its own copy of the number.
    UIFinishState::RewardSource() = [r = c.reward] { return r; };
    UIConteroller::OnSwitchUI()(EUIState::Win);
    EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Win);

    double clock = 0.0;
    auto to = [&](double at) { StepFramesTo(w, clock, at); };
    to(0.45);
    EXPECT_EQ(s->level->text(), "level");
    EXPECT_NE(s->completed->text(), "") << "\"Complete\" is being typed from 0.2 s";
    EXPECT_NE(s->completed->text(), "Complete");
    EXPECT_EQ(s->earned->localScale().x, 0.0f) << "the reward block pops from 0.5 s";
    to(0.64);
    EXPECT_EQ(s->completed->text(), "Complete");
    EXPECT_EQ(s->amount->text(), "0 <sprite=4>");
    // With a reward of 0 there is no value strictly between start and end to look for.
    if (c.reward > 0) {
      // The count has run for 0.55 s, which puts it near 550 of 2500.
      to(1.2);
      const std::string mid = s->amount->text();
      ASSERT_NE(mid.find("<sprite=4>"), std::string::npos);
      // Reads the leading digits and stops at the sprite tag.
      const int shown = std::stoi(mid);
      EXPECT_GT(shown, 0);
      EXPECT_LT(shown, c.reward);
      EXPECT_EQ(mid, std::to_string(shown) + "<sprite=4>") << "no space before the coin";
      to(c.countEnds - 0.05);
      EXPECT_EQ(s->claim->transform()->localScale().x, 0.0f) << "claim waits for the count";
    }
    to(c.countEnds + 0.25);
    // For a reward of 0 this still tells the states apart: "0 <sprite=4>" before the count,
    // "0<sprite=4>" after it.
    EXPECT_EQ(s->amount->text(), std::to_string(c.reward) + "<sprite=4>");
    EXPECT_GE(s->claim->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(s->earned->localScale().x, 1.0f, 1e-4f);
  }
}

// The screen stays active during its exit, so a second tap can still reach it. Progress, scene
// change and analytics must nevertheless happen once.
TEST_F(ScreensTest, ClaimTappedTwiceLeavesForTheNextLevelOnceAndCountsTheLevelOnce) {
  Load();
  world.StartFight();
  Switch(EUIState::Win);
  world.StepSeconds(1.0);  // no reward: claim is in
  ASSERT_GE(ScaleOf(win->claim.get()), 1.0f);
  // Turns false when the screen is destroyed, which lets the test detect the scene change without
  // touching the stale win pointer.
  engine::Ref<UIFinishState> old(win);

  const Vector2 claim = ScreenOf(win->claim.get());
  world.Click(claim);
  ASSERT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  EXPECT_TRUE(start->gameObject()->activeSelf()) << "the start screen is on while the next scene loads";
  EXPECT_EQ(ScaleOf(start->startGame.get()), 0.0f) << "showing nothing";
  world.Click(claim);  // within the 0.2 s exit: a second exit on the still active screen
  EXPECT_TRUE(old);
  // The plain pointer may still be used here, as the check above has just shown that the screen is
  // alive.
  EXPECT_LT(win->bg->alpha(), 0.7f) << "fading to 0.3";
  // Long enough for the rest of the 0.2 s exit and for the load that follows it.
  world.StepSeconds(0.4);

  EXPECT_FALSE(old) << "the next scene was loaded";
  // The counter stands at 1 before a level is won, so one win gives 2 and a doubled count would
  // give 3.
  EXPECT_EQ(SceneProgression::TotalFinishedScenes(), 2) << "one won level, one count";
  EXPECT_EQ(SceneProgression::CurrentScene(), 2);
  EXPECT_EQ(world.scene().buildIndex(), 2) << "the next level";
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0) << "no second scene change was asked for";
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
  // The old pointers went with the old scene; the new level has its own four screens.
  Find();
  world.Step();
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start) << "the next level opens on its start screen";

  const std::vector<std::string> lines = AnalyticsLines();
  EXPECT_EQ(Count(lines, "\"level_start\""), 2) << "the level, then the next";
  ASSERT_EQ(Count(lines, "\"level_finish\""), 1);
  EXPECT_EQ(Count(lines, "\"complete\""), 1);
}

// The counterpart of the claim test: the exit reloads the same build index, and neither the
// finished count nor the current scene moves.
TEST_F(ScreensTest, RestartTappedTwiceReloadsTheLevelOnceAndKeepsItsNumber) {
  Load();
  world.StartFight();
  world.PressKey(engine::KeyCode::L);
  // Restart is at full size by 0.6 s, so it can be clicked now.
  world.StepSeconds(0.7);
  engine::Ref<UILoseState> old(lose);
  const Vector2 restart = ScreenOf(lose->restart.get());
  world.Click(restart);
  ASSERT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  world.Click(restart);
  world.StepSeconds(0.4);

  EXPECT_FALSE(old) << "the level was reloaded";
  EXPECT_EQ(world.scene().buildIndex(), 1);
  EXPECT_EQ(SceneProgression::TotalFinishedScenes(), 1);
  EXPECT_EQ(SceneProgression::CurrentScene(), 1);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0);
  const std::vector<std::string> lines = AnalyticsLines();
  // The same level is started twice, once by the first load and once by the reload.
  EXPECT_EQ(Count(lines, "\"level_start\""), 2);
  EXPECT_EQ(Count(lines, "\"fail\""), 1) << "a restart is reported as a failed level";
}

// Calls the hiding directly on screens that were never shown. Their exit ends in a scene change,
// so running it here would leave a level the player is still in.
TEST_F(ScreensTest, HidingAHiddenFinishScreenRunsNoExitAndLoadsNothing) {
  Load();
  engine::Scene* scene = &world.scene();
  lose->DeactivateUI();
  win->DeactivateUI();
  // Longer than the exit and load in the tap tests, so an exit started by mistake would have had
  // time to show.
  world.StepSeconds(0.5);
  EXPECT_EQ(&world.scene(), scene);
  EXPECT_FALSE(lose->sceneChangeRequested());
  EXPECT_FALSE(win->sceneChangeRequested());
  EXPECT_EQ(SceneProgression::TotalFinishedScenes(), 1);
}

TEST(LevelLoadTest, ALevelWithoutStartingMoneyIsRefusedNamingTheAssetAndTheIndex) {
  mftest::GameWorld world;
  // Works on its own GameData object, which is then handed to the build list in place of the
  // world's.
  auto data = std::make_shared<game::GameData>(*world.data());
  data->parts.Add<Template::StartLevelCurrency>().count.clear();
  // Has to come before the load, which finds build index 1 through this list.
  engine::SceneManager::SetBuildList(game::LevelScene::BuildList(data));
  world.engine().LoadSceneNow(1);
  world.Step();
  EXPECT_EQ(world.scene().FindObjectOfType<game::Table>(true), nullptr) << "nothing of the level is built";
  // Exactly one error in all, and the check below finds one with this text, so no other error came
  // with it.
  ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error,
                              "level scene 'level1' (build index 1) has no starting money: the asset "
                              "StartLevelCurrency holds no entry for build index 1"),
            1);
}

// Saved progress may point past the end of the list. With nine scenes the last index is 8 and the
// saved one 14; the game must open scene 8 and store 8 as the current scene.
TEST(LevelLoadTest, TheFirstSceneGoesOnToTheLevelThePlayerHasReached) {
  mftest::GameWorld world;
  const int last = static_cast<int>(world.data()->scenes.size()) - 1;
  // Both keys are written before scene 0 is loaded, as that scene picks the level to go on to.
  engine::Preferences::SetInt(SceneProgression::CurrentSceneKey, last + 6);  // from a longer build
  engine::Preferences::SetInt(SceneProgression::LastLoadedRandomKey, last + 8);
  world.LoadLevel(0);
  // Some frames for the first scene to run and hand over to the level.
  world.Step(4);
  EXPECT_EQ(world.scene().buildIndex(), last);
  EXPECT_EQ(SceneProgression::CurrentScene(), last);
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
