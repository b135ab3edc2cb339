/*
 * Plays through small builds of scenes and checks the analytics events, the stored counters and
 * the scene that ends up active. UseBuild installs the build list, BuildScene fills each scene as
 * it loads, and LaunchApp, Load, Win and Lose move between scenes and step the world so that a
 * requested load happens. Recorder writes to g_events and the test clock reads g_now, both shared
 * by the tests here. The counters live in the preferences, which carry them from one scene to the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/QualitySettings.h"
#include "framework/analytics/AnalyticsHandler.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/FirstScene.h"
#include "framework/levels/LevelFlow.h"
#include "framework/levels/SceneProgression.h"
#include "framework/monetization/AdsSystem.h"
#include "framework/runtime/WaitSystem.h"
#include "tests/support/FrameworkWorld.h"

using Template::SceneProgression;

namespace {

std::vector<std::string> g_events;

// Turns each analytics call into one line, such as "finish 2 10" for level number 2 after 10
// seconds, so a single vector comparison checks order and arguments together.
class Recorder : public Template::IAnalytics {
 public:
  void CustomEvent(const std::string& id) override { g_events.push_back("custom " + id); }
  void LevelStart(int i) override { g_events.push_back("start " + std::to_string(i)); }
  void LevelFinish(int i, int s) override {
    g_events.push_back("finish " + std::to_string(i) + " " + std::to_string(s));
  }
  void FailLevel(int i, int s) override { g_events.push_back("fail " + std::to_string(i) + " " + std::to_string(s)); }
  void Restart(int i, int s) override {
    g_events.push_back("restart " + std::to_string(i) + " " + std::to_string(s));
  }
};

// Time stands still unless a test adds to this value. It is not reset between tests, which does no
// harm because the checks depend on differences.
double g_now = 1000.0;

// A build of `n` scenes: the first scene with FirstScene, then levels. Every scene's system
// object carries the container and the level-flow services, the analytics recorded.
class ProgressionTest : public ::testing::Test {
 public:
  mftest::FrameworkWorld world;
  // SetClock hands back the clock it replaces, and the destructor needs that one to undo the
  // change.
  SceneProgression::Clock savedClock = SceneProgression::SetClock([] { return g_now; });

  ~ProgressionTest() override {
    SceneProgression::SetClock(savedClock);
    // The build list and device settings are shared by the process, and FirstScene changes some of
    // them. Later tests expect the defaults, such as a frame rate of -1, so they are put back
    // here.
    engine::SceneManager::SetBuildList({});
    engine::Application::SetTargetFrameRate(-1);
    engine::Application::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
    engine::QualitySettings::Reset();
  }

  static void BuildScene(engine::Scene& scene) {
    engine::GameObject* system = scene.CreateGameObject("System");
    system->AddComponent<Template::MonoDI>();
    system->AddComponent<Template::WaitSystem>();
    Template::LevelFlowServices s = Template::AddLevelFlowServices(system);
    // Every scene gets a new Recorder, but all of them write to the same g_events, so the events
    // on both sides of a scene change end up in one sequence.
    s.analytics->makeProviders = [] { return Template::AnalyticsHandler::Providers{std::make_shared<Recorder>()}; };
    if (scene.buildIndex() == 0) scene.CreateGameObject("First")->AddComponent<Template::FirstScene>();
  }

  void UseBuild(int n) {
    std::vector<engine::SceneEntry> list;
    // Build index and level number agree: UseBuild(3) gives "first", "level1" and "level2" at 0, 1
    // and 2.
    for (int i = 0; i < n; ++i) list.push_back({i == 0 ? "first" : "level" + std::to_string(i), &BuildScene});
    engine::SceneManager::SetBuildList(std::move(list));
    // Only the events are cleared. Stored preferences stay, so a test that calls this repeatedly
    // has to reset the counters it depends on.
    g_events.clear();
  }

  int Active() { return world.scene().buildIndex(); }
  SceneProgression& Progression() {
    // Looked up on each call, because every loaded scene builds its own system object and a
    // pointer from the previous scene would be stale.
    SceneProgression* p = world.scene().FindObjectOfType<SceneProgression>();
    EXPECT_NE(p, nullptr);
    return *p;
  }

  // Starts the app: the first scene, which goes on by itself two frames later.
  void LaunchApp() {
    world.engine().LoadSceneNow(0);
    world.Step(4);
  }
  void Load(int index) {
    // Going straight to the engine bypasses the progression, so the stored counters do not move
    // with the scene. Tests that need them to match set them by hand.
    world.engine().LoadSceneNow(index);
    world.Step();
  }
  // Plays `seconds` of the current level, then asks for the next scene and lets it load.
  void Win(double seconds, bool isFinalRandom = true) {
    // The time has to pass before the request, since the request reports the seconds spent in the
    // level.
    g_now += seconds;
    Progression().LoadNextScene(isFinalRandom);
    world.Step();
  }
  void Lose(double seconds) {
    g_now += seconds;
    Progression().ReloadScene();
    world.Step();
  }

  static std::vector<int> Counters() {
    // The -1 stands for no stored draw.
    return {SceneProgression::CurrentScene(), SceneProgression::TotalFinishedScenes(),
            engine::Preferences::GetInt(SceneProgression::LastLoadedRandomKey, -1)};
  }
};

// It must differ from -1, which Counters uses for no stored draw.
constexpr int kDrawn = -2;  // the loaded level is a random one from 2 to n-1 and is the stored draw

}  // namespace

TEST_F(ProgressionTest, TheWorkedExampleOfSixScenes) {
  UseBuild(6);
  struct Step {
    const char* event;
    std::function<void(ProgressionTest&)> act;
    std::vector<std::string> analytics;  // every call the step made, the next level's start included
    std::vector<int> counters;           // Current, Total, LastRandom (kDrawn: the level loaded)
    int loaded;                          // build index active afterwards, or kDrawn
  };
  // The steps form one run: each starts from the scene, time and counters left by the one before,
  // so they cannot be reordered. Winning level 5 moves Current to 6, past the last index 5, so a
  // level is drawn; from then on Current stays at 6 while Total goes on to 7.
  const Step steps[] = {
      {"app start, first scene, level 1 starts", [](auto& t) { t.LaunchApp(); }, {"start 1"}, {1, 1, -1}, 1},
      {"level 1 won and left after 42.9 s", [](auto& t) { t.Win(42.9); }, {"finish 1 42", "start 2"}, {2, 2, -1}, 2},
      {"level 2 won", [](auto& t) { t.Win(10); }, {"finish 2 10", "start 3"}, {3, 3, -1}, 3},
      {"level 3 won", [](auto& t) { t.Win(10); }, {"finish 3 10", "start 4"}, {4, 4, -1}, 4},
      {"level 4 won", [](auto& t) { t.Win(10); }, {"finish 4 10", "start 5"}, {5, 5, -1}, 5},
      {"level 5 won and left", [](auto& t) { t.Win(3); }, {"finish 5 3", "start 6"}, {6, 6, kDrawn}, kDrawn},
      {"the random level won and left", [](auto& t) { t.Win(0.5); }, {"finish 6 0", "start 7"}, {6, 7, kDrawn}, kDrawn},
      {"random level 4 is the one drawn",
       [](auto& t) {
         // Storing the draw and loading the same level replaces chance with a known case. After
         // the loss, the next step expects Current to become 4, the drawn level, with Total still
         // 7; the win after that goes on to level 5 as usual.
         engine::Preferences::SetInt(SceneProgression::LastLoadedRandomKey, 4);
         t.Load(4);
       },
       {"start 7"}, {6, 7, 4}, 4},
      {"random level 4 lost and restarted", [](auto& t) { t.Lose(8); }, {"restart 7 8", "start 7"}, {4, 7, 4}, 4},
      {"level 4 won and left", [](auto& t) { t.Win(1); }, {"finish 7 1", "start 8"}, {5, 8, 4}, 5},
      {"app restarted while Current is 6 and LastRandom is 2",
       [](auto& t) {
         // Loading the first scene again stands in for a restart. Current 6 is past the end, so
         // the stored draw 2 is loaded and becomes Current, while Total keeps its 8.
         engine::Preferences::SetInt(SceneProgression::CurrentSceneKey, 6);
         engine::Preferences::SetInt(SceneProgression::LastLoadedRandomKey, 2);
         t.LaunchApp();
       },
       {"start 8"}, {2, 8, 2}, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.event);
    g_events.clear();
    s.act(*this);
    EXPECT_EQ(g_events, s.analytics);
    const int active = Active();
    // The draw is not fixed, so only its range is checked: levels 2 to 5 of this build, which
    // leaves out level 1.
    if (s.loaded == kDrawn) {
      EXPECT_GE(active, 2);
      EXPECT_LE(active, 5);
    } else {
      EXPECT_EQ(active, s.loaded);
    }
    std::vector<int> expected = s.counters;
    // Replacing the marker with the active index checks that the stored draw is the level really
    // loaded.
    if (expected[2] == kDrawn) expected[2] = active;
    EXPECT_EQ(Counters(), expected);
  }
}

TEST_F(ProgressionTest, AfterTheLastLevel) {
  struct Case {
    int scenes;
    bool isFinalRandom;
    std::vector<int> loads;  // the levels loaded by winning the last level over and over
  };
  const Case cases[] = {
      {2, true, {1, 1, 1}},   // the only level again
      {3, true, {2, 2, 2}},   // the only level that can be drawn
      {4, false, {3, 3, 3}},  // the last level again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scenes << " scenes, random " << c.isFinalRandom);
    // Without this, a case would inherit Total from the one before and the count from 1 below
    // would be wrong.
    engine::Preferences::DeleteAll();
    UseBuild(c.scenes);
    Load(c.scenes - 1);
    std::vector<int> loads;
    for (size_t i = 0; i < c.loads.size(); ++i) {
      Win(1, c.isFinalRandom);
      loads.push_back(Active());
    }
    EXPECT_EQ(loads, c.loads);
    // Current rests one past the last index, which equals the number of scenes. Total starts at 1,
    // so three wins bring it to 4.
    EXPECT_EQ(SceneProgression::CurrentScene(), c.scenes);
    EXPECT_EQ(SceneProgression::TotalFinishedScenes(), 1 + static_cast<int>(c.loads.size()))
        << "the shown level number keeps rising";
  }
}

TEST_F(ProgressionTest, RestartingBeforeTheEndReloadsTheSameLevelWithTheSameNumber) {
  UseBuild(6);
  Load(3);
  // Load left the counters untouched, so they are set as if the player had reached level 3. The
  // events are cleared afterwards to drop the start that Load caused.
  engine::Preferences::SetInt(SceneProgression::CurrentSceneKey, 3);
  engine::Preferences::SetInt(SceneProgression::TotalFinishedScenesKey, 3);
  g_events.clear();
  // The 5.99 seconds are cut down to 5, not rounded to 6.
  Lose(5.99);
  EXPECT_EQ(g_events, (std::vector<std::string>{"restart 3 5", "start 3"}));
  EXPECT_EQ(Active(), 3);
  EXPECT_EQ(Counters(), (std::vector<int>{3, 3, -1}));
}

TEST_F(ProgressionTest, AStoredRandomLevelThatNamesNoLevelOfThisBuildCountsAsNone) {
  // 0 and below mean none; 6 and up come from a build with more levels or a damaged file.
  for (int stored : {0, -7, 6, 12}) {
    SCOPED_TRACE(stored);
    UseBuild(6);
    // Current 6 is past the last index 5, so the stored draw is consulted. As it is unusable, the
    // last level is loaded instead.
    engine::Preferences::SetInt(SceneProgression::CurrentSceneKey, 6);
    engine::Preferences::SetInt(SceneProgression::LastLoadedRandomKey, stored);
    LaunchApp();
    EXPECT_EQ(Active(), 5) << "from the first scene";
    EXPECT_EQ(SceneProgression::CurrentScene(), 5);

    // The launch brought Current back to 5, so it is pushed past the end again to reach the same
    // fallback through ReloadScene.
    engine::Preferences::SetInt(SceneProgression::CurrentSceneKey, 9);
    Lose(1);
    EXPECT_EQ(Active(), 5) << "on a restart";
  }
}

TEST_F(ProgressionTest, AStoredSceneOfZeroOrLessStartsTheFirstLevel) {
  UseBuild(4);
  engine::Preferences::SetInt(SceneProgression::CurrentSceneKey, -3);
  LaunchApp();
  EXPECT_EQ(Active(), 1);
  // The corrected value replaces the stored -3, so the bad number does not survive the launch.
  EXPECT_EQ(SceneProgression::CurrentScene(), 1);
}

TEST_F(ProgressionTest, ALevelsTimeIsOnTheMonotonicClockAndTruncated) {
  UseBuild(3);
  Load(1);
  g_events.clear();
  g_now += 0.999;
  EXPECT_EQ(Progression().SecondsInLevel(), 0);
  // The earlier 0.999 still counts: 0.999 + 41.5 = 42.499, reported as 42.
  Win(41.5);
  EXPECT_EQ(g_events.front(), "finish 1 42");

  // The real clock is steady: it never gives a negative time, whatever the wall clock does.
  SceneProgression::SetClock(nullptr);
  // The level is loaded after the clock change so that its start and its elapsed time come from
  // the same clock.
  Load(1);
  EXPECT_GE(Progression().SecondsInLevel(), 0);
  EXPECT_LE(Progression().SecondsInLevel(), 1);
}

TEST_F(ProgressionTest, ASecondSceneChangeInOneSceneIsIgnored) {
  UseBuild(4);
  Load(3);  // the last level: each win would draw
  SceneProgression& p = Progression();
  g_events.clear();
  // The scene does not change until world.Step, so p stays valid for all three requests.
  p.LoadNextScene(true);
  p.LoadNextScene(true);  // a double tap on claim
  p.ReloadScene();
  // One win counts, taking Total from 1 to 2. The finish event carries the 1 that Total held
  // before, not build index 3.
  EXPECT_EQ(SceneProgression::TotalFinishedScenes(), 2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"finish 1 0"}));
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "asked again"), 2);
  world.Step();
  EXPECT_GE(Active(), 2);
}

TEST_F(ProgressionTest, ABuildOfFewerThanTwoScenesIsRefused) {
  std::string why;
  EXPECT_TRUE(SceneProgression::CheckBuildList(2));
  EXPECT_FALSE(SceneProgression::CheckBuildList(0));
  EXPECT_FALSE(SceneProgression::CheckBuildList(1, &why));
  EXPECT_EQ(why, "the build list holds 1 scene; it needs the first scene and at least one level");

  UseBuild(1);
  LaunchApp();
  // The first scene stays active through all of LaunchApp's steps, and the single error below
  // shows that the refusal is not repeated each frame.
  EXPECT_EQ(Active(), 0) << "nothing valid to load";
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "refused: the build list holds 1 scene"), 1);
}

TEST_F(ProgressionTest, TheFirstSceneSetsTheDeviceUpFrameByFrameThenLoadsTheLevel) {
  UseBuild(3);
  // LaunchApp would run four frames at once; loading directly lets the test look at the state
  // between frames.
  world.engine().LoadSceneNow(0);
  EXPECT_EQ(engine::Application::sleepTimeout(), engine::SleepTimeout::SystemSetting);
  // Shadows are turned off first so that the change to All can only come from the first scene's
  // set-up.
  engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
  world.Step();
  EXPECT_EQ(engine::Application::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::All);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  EXPECT_EQ(Active(), 0);
  world.Step();
  // The frame rate is set in the second frame, the same one that moves on to level 1.
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"start 1"})) << "no event from the first scene itself";
}
