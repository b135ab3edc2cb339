#pragma once

#include "framework/di/Injected.h"
#include "framework/samples/InputSystem.h"
#include "framework/samples/PlayerSingle.h"

namespace Template {

// Injection of a scene singleton: moves PlayerSingle by the keys InputSystem read.
class PlayerMoveController : public Injected<PlayerMoveController> {
 public:
  static void Declare(Declarer<PlayerMoveController>& d) {
    d.In<&PlayerMoveController::_inputSystem>();
    d.In<&PlayerMoveController::_player>();
  }

 protected:
  void Update() override;

 private:
  engine::Ref<InputSystem> _inputSystem;
  engine::Ref<PlayerSingle> _player;
  bool _warned = false;
};

}  // namespace Template
