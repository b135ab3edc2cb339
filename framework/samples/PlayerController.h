#pragma once

#include "framework/di/Injected.h"
#include "framework/samples/InputSystem.h"

namespace Template {

// Injection from the system object: moves its own object by the keys InputSystem read.
class PlayerController : public Injected<PlayerController> {
 public:
  static void Declare(Declarer<PlayerController>& d) { d.In<&PlayerController::_inputSystem>(); }

 protected:
  void Update() override;

 private:
  engine::Ref<InputSystem> _inputSystem;
  bool _warned = false;
};

}  // namespace Template
