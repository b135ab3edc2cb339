#pragma once
// Which scene comes next. Build index 0 is the first scene; every other index is a level. Three
// counters live in the preferences, read and written on every access:
//   "CurrentScene"        (default 1)  the build index to play; one past the last index once
//                                      every level is done
//   "TotalFinishedScenes" (default 1)  the level number the player sees (levels won + 1)
//   "LastLoadedRandom"    (default -1) the last randomly drawn level; outside 1..n-1 means none
// After the last level, random levels are drawn from index 2 on (the first level never comes
// back). Level start, finish and restart go to the AnalyticsHandler with the level number and
// the whole seconds spent in the level, on the monotonic clock.
//
// A component of the system object of every scene (it is injected like any other):
//   Template::AddLevelFlowServices(system);   // LevelFlow.h: analytics, ads, progression
// A second scene change asked of one progression (a double tap on a finish button) is ignored
// with a warning, so it can neither count a level twice nor draw twice.

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "framework/analytics/AnalyticsHandler.h"
#include "framework/di/Injected.h"

namespace Template {

class SceneProgression : public Injected<SceneProgression> {
 public:
  static void Declare(Declarer<SceneProgression>& d) { d.In<&SceneProgression::_analytics>(); }

  static constexpr const char* CurrentSceneKey = "CurrentScene";
  static constexpr const char* TotalFinishedScenesKey = "TotalFinishedScenes";
  static constexpr const char* LastLoadedRandomKey = "LastLoadedRandom";

  static int CurrentScene();
  static int TotalFinishedScenes();

  // A won level is left.
  void LoadNextScene(bool isFinalRandom);
  // A lost level is restarted.
  void ReloadScene();
  // From the first scene: the level the player has reached.
  void LoadNextSceneFromFirstScene();

  // A build needs the first scene and at least one level. False (with the reason in `why`) for
  // fewer than two scenes; the program calls it at start and refuses such a build.
  static bool CheckBuildList(int sceneCount, std::string* why = nullptr);

  // Seconds on the engine's real-time clock (monotonic; the fixed clock headless); tests put
  // their own.
  using Clock = std::function<double()>;
  static Clock SetClock(Clock clock);
  static double Now();
  // The engine's clock again, as at process start.
  static void ResetProcessState() { SetClock(nullptr); }

  // Whole seconds since this level started, truncated.
  int SecondsInLevel() const;
  bool sceneChangeRequested() const { return _sceneChangeRequested; }

 protected:
  void OnSyncAfterStart() override;

 private:
  static void SetCurrentScene(int value);
  static void SetTotalFinishedScenes(int value);
  static int LastLoadedScene();
  static void SetLastLoadedScene(int value);
  // "LastLoadedRandom" when it names a level of this build, else the last level.
  static int StoredRandomOrLast(int sceneCount);

  // False (with a log line) when the scene change must not happen.
  bool MayChangeScene(const char* what, int sceneCount);
  void Load(int buildIndex);

  engine::Ref<AnalyticsHandler> _analytics;
  double _startLevel = 0.0;
  bool _sceneChangeRequested = false;
};

}  // namespace Template
