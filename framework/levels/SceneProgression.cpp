#include "framework/levels/SceneProgression.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/platform/Preferences.h"
#include "framework/analytics/AnalyticsHandler.h"

namespace Template {
namespace {

// The engine's real-time clock: monotonic (a change of the wall clock cannot make a level last
// -3600 s), the monotonic clock itself in a window and the fixed clock of 1/60 s a frame headless,
// so a replayed run reports the same seconds.
double EngineRealSeconds() { return static_cast<double>(engine::Time::unscaledTime()); }

SceneProgression::Clock& ClockSlot() {
  static SceneProgression::Clock clock = &EngineRealSeconds;
  return clock;
}

}  // namespace

int SceneProgression::CurrentScene() { return engine::Preferences::GetInt(CurrentSceneKey, 1); }
int SceneProgression::TotalFinishedScenes() { return engine::Preferences::GetInt(TotalFinishedScenesKey, 1); }
void SceneProgression::SetCurrentScene(int value) { engine::Preferences::SetInt(CurrentSceneKey, value); }
void SceneProgression::SetTotalFinishedScenes(int value) { engine::Preferences::SetInt(TotalFinishedScenesKey, value); }
int SceneProgression::LastLoadedScene() { return engine::Preferences::GetInt(LastLoadedRandomKey, -1); }
void SceneProgression::SetLastLoadedScene(int value) { engine::Preferences::SetInt(LastLoadedRandomKey, value); }

SceneProgression::Clock SceneProgression::SetClock(Clock clock) {
  Clock previous = std::move(ClockSlot());
  ClockSlot() = clock ? std::move(clock) : Clock(&EngineRealSeconds);
  return previous;
}

double SceneProgression::Now() { return ClockSlot()(); }

bool SceneProgression::CheckBuildList(int sceneCount, std::string* why) {
  if (sceneCount >= 2) return true;
  if (why)
    *why = "the build list holds " + std::to_string(sceneCount) +
           (sceneCount == 1 ? " scene" : " scenes") + "; it needs the first scene and at least one level";
  return false;
}

int SceneProgression::StoredRandomOrLast(int n) {
  // A value from a damaged file or from a build with more levels would name no scene here.
  const int r = LastLoadedScene();
  return r >= 1 && r <= n - 1 ? r : n - 1;
}

int SceneProgression::SecondsInLevel() const {
  // The monotonic clock never runs back, so this is never negative; truncated toward zero.
  const double s = Now() - _startLevel;
  if (!(s > 0.0)) return 0;
  if (s >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(s);
}

void SceneProgression::OnSyncAfterStart() {
  engine::Scene* scene = gameObject()->scene();
  if (!scene || scene->buildIndex() <= 0) return;
  if (AnalyticsHandler* a = _analytics.get())
    a->LevelStart(TotalFinishedScenes());
  else
    engine::Log::Error("SceneProgression: no AnalyticsHandler on the system object; this level's events are not reported");
  _startLevel = Now();
}

bool SceneProgression::MayChangeScene(const char* what, int n) {
  if (_sceneChangeRequested) {
    engine::Log::Warning(std::string("SceneProgression: ") + what +
                         " asked again after this scene already asked for its next scene; ignored");
    return false;
  }
  std::string why;
  if (!CheckBuildList(n, &why)) {
    engine::Log::Error(std::string("SceneProgression: ") + what + " refused: " + why);
    return false;
  }
  return true;
}

void SceneProgression::Load(int buildIndex) {
  _sceneChangeRequested = true;
  engine::SceneManager::LoadScene(buildIndex);
}

void SceneProgression::LoadNextScene(bool isFinalRandom) {
  const int n = engine::SceneManager::sceneCountInBuildSettings();
  if (!MayChangeScene("LoadNextScene", n)) return;
  if (AnalyticsHandler* a = _analytics.get()) a->LevelFinish(TotalFinishedScenes(), SecondsInLevel());
  SetTotalFinishedScenes(TotalFinishedScenes() + 1);

  const int active = gameObject()->scene() ? gameObject()->scene()->buildIndex() : 0;
  const int next = active + 1;
  if (CurrentScene() < next) SetCurrentScene(next);

  if (CurrentScene() < n) {
    Load(CurrentScene());
    return;
  }
  // Every level has been played; CurrentScene stays one past the end, so every later win draws.
  if (!isFinalRandom) {
    Load(n - 1);
  } else if (n == 2) {
    Load(1);
  } else {
    const int r = engine::Random::Range(2, n);
    SetLastLoadedScene(r);
    Load(r);
  }
}

void SceneProgression::ReloadScene() {
  const int n = engine::SceneManager::sceneCountInBuildSettings();
  if (!MayChangeScene("ReloadScene", n)) return;
  if (CurrentScene() >= n) SetCurrentScene(StoredRandomOrLast(n));
  if (AnalyticsHandler* a = _analytics.get()) a->Restart(TotalFinishedScenes(), SecondsInLevel());
  Load(CurrentScene());
}

void SceneProgression::LoadNextSceneFromFirstScene() {
  const int n = engine::SceneManager::sceneCountInBuildSettings();
  if (!MayChangeScene("LoadNextSceneFromFirstScene", n)) return;
  if (CurrentScene() >= n) SetCurrentScene(StoredRandomOrLast(n));
  if (CurrentScene() <= 0) SetCurrentScene(1);
  Load(CurrentScene());
}

}  // namespace Template
