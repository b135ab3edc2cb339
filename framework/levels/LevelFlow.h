#pragma once
// The level-flow services of a scene's system object, in the order the container needs them:
// the plain services (initialised by the container) before the progression that is injected
// with one of them.
//   engine::GameObject* system = scene.CreateGameObject("System");
//   system->AddComponent<Template::MonoDI>();
//   system->AddComponent<Template::WaitSystem>();
//   system->AddComponent<Template::MoneySystem>();
//   Template::AddLevelFlowServices(system);
// Header only; the caller links the framework (analytics, monetization, levels).

#include "engine/core/GameObject.h"
#include "framework/analytics/AnalyticsHandler.h"
#include "framework/levels/SceneProgression.h"
#include "framework/monetization/AdsSystem.h"

namespace Template {

struct LevelFlowServices {
  AnalyticsHandler* analytics;
  AdsSystem* ads;
  SceneProgression* progression;
};

inline LevelFlowServices AddLevelFlowServices(engine::GameObject* system) {
  LevelFlowServices s{};
  s.analytics = system->AddComponent<AnalyticsHandler>();
  s.ads = system->AddComponent<AdsSystem>();
  s.progression = system->AddComponent<SceneProgression>();
  return s;
}

}  // namespace Template
