/*
 * Runs the opening scene as one routine, started from the start hook because injection has by then
 * tried to fill _sceneProgression.
 */
#include "framework/levels/FirstScene.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/QualitySettings.h"

namespace Template {

void FirstScene::OnSyncStart() { StartRoutine(Run()); }

engine::Routine FirstScene::Run() {
  co_await engine::WaitFrame{};
  engine::Application::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  engine::QualitySettings::SetShadows(engine::ShadowQuality::All);
  co_await engine::WaitFrame{};
  engine::Application::SetTargetFrameRate(TargetFrameRate);
  // Empty if no candidate matched at injection, or if the progression was destroyed during the two
  // waits.
  if (SceneProgression* progression = _sceneProgression.get())
    progression->LoadNextSceneFromFirstScene();
  else
    engine::Log::Error("FirstScene: no SceneProgression on the system object; the first level cannot be loaded");
}

}  // namespace Template
