#pragma once

#include "framework/di/Injected.h"

namespace Template {

// The signal sample's sender: in every frame in which any key is held it fires the direction
// keys as an InputSignalData (all four false when only other keys are held); nothing otherwise.
class InputSignalSystem : public Injected<InputSignalSystem> {
 public:
  static void Declare(Declarer<InputSignalSystem>& d) { d.In<&InputSignalSystem::_signalBus>(); }

 protected:
  void Update() override;

 private:
  engine::Ref<SignalBus> _signalBus;
  bool _warned = false;
};

}  // namespace Template
