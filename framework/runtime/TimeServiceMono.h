#pragma once

#include "engine/core/Behaviour.h"
#include "framework/runtime/TimeService.h"

namespace Template {

// Drives one TimeService, once per frame, with the frame's game-time step.
class TimeServiceMono : public engine::Behaviour {
 public:
  void Register(IUpdater* updater) { _timeService.Register(updater); }
  void UnRegister(IUpdater* updater) { _timeService.UnRegister(updater); }
  TimeService& timeService() { return _timeService; }

 protected:
  void Update() override;

 private:
  TimeService _timeService;
};

}  // namespace Template
