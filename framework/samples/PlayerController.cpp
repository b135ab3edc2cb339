/*
 * Moves its transform by the polled key flags, once they exist.
 */
#include "framework/samples/PlayerController.h"

#include "framework/samples/SampleMoves.h"

namespace Template {

void PlayerController::Update() {
  InputSystem* input = _inputSystem.get();
  // Null both without an InputSystem and before that one has started; Ready treats the two alike.
  const InputData* keys = input ? input->InputData() : nullptr;
  if (!SampleMoves::Ready(keys != nullptr, _warned, "PlayerController on '" + name() + "'", "its InputSystem")) return;
  SampleMoves::Move(*transform(), keys->IsUp(), keys->IsDown(), keys->IsLeft(), keys->IsRight());
}

}  // namespace Template
