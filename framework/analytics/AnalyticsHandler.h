#pragma once
// The level events of a scene, passed to every analytics provider in order. A service on the
// system object (initialised by the container once per scene); SceneProgression takes it by
// `In` injection. At most one end-of-level event (finish, fail or restart) gets through per
// scene; level starts are not limited. CustomEvent is accepted and not forwarded.
//
// The providers are QuillonAnalytics alone unless the build lists others:
//   handler->makeProviders = [] { return Template::AnalyticsHandler::Providers{
//       std::make_shared<Template::QuillonAnalytics>(), std::make_shared<Template::LoggerAnalytics>()}; };

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/analytics/IAnalytics.h"
#include "framework/di/IInitSystem.h"

namespace Template {

class AnalyticsHandler : public engine::Behaviour, public IInitSystem {
 public:
  using Providers = std::vector<std::shared_ptr<IAnalytics>>;

  // Scene data: makes the providers at each OnInit; empty means QuillonAnalytics alone.
  std::function<Providers()> makeProviders;

  void OnInit() override;

  void LevelStart(int index);
  void LevelFinish(int index, int totalSeconds);
  void LevelFail(int index, int totalSeconds);
  void Restart(int index, int totalSeconds);
  void CustomEvent(const std::string& id);

  const Providers& providers() const { return _providers; }
  bool wasSentTransition() const { return _wasSentTransition; }

 private:
  template <class F>
  void Transition(F&& call);

  Providers _providers;
  bool _wasSentTransition = false;
};

}  // namespace Template
