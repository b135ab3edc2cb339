#pragma once
// Looks at the frame after every other behaviour's late update and before the render step,
// which draws and forgets what the frame queued (immediate labels, one-frame debug lines).

#include <functional>

#include "engine/core/Behaviour.h"

namespace devtoolstest {

class LateProbe : public engine::Behaviour {
 public:
  std::function<void()> onLateUpdate;
  int ExecutionOrder() const override { return 100000; }

 protected:
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

}  // namespace devtoolstest
