/*
 * Samples four keys and sends them through the injected bus as one value per frame. The anyKey
 * test comes first, so a missing bus is reported only once a key is held.
 */
#include "framework/samples/InputSignalSystem.h"

#include "engine/input/Input.h"
#include "framework/samples/InputSignalData.h"
#include "framework/samples/SampleMoves.h"

namespace Template {

void InputSignalSystem::Update() {
  using engine::Input, engine::KeyCode;
  if (!Input::anyKey()) return;
  SignalBus* bus = _signalBus.get();
  if (!SampleMoves::Ready(bus != nullptr, _warned, "InputSignalSystem on '" + name() + "'", "its signal bus")) return;
  InputSignalData data;
  data.IsUp = Input::GetKey(KeyCode::W);
  data.IsDown = Input::GetKey(KeyCode::S);
  data.IsRight = Input::GetKey(KeyCode::D);
  data.IsLeft = Input::GetKey(KeyCode::A);
  bus->Fire(data);
}

}  // namespace Template
