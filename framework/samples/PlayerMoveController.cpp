/*
 * Turns the held keys into separate calls on the injected player, so two opposite keys cancel out.
 */
#include "framework/samples/PlayerMoveController.h"

#include "framework/samples/SampleMoves.h"

namespace Template {

void PlayerMoveController::Update() {
  InputSystem* input = _inputSystem.get();
  const InputData* keys = input ? input->InputData() : nullptr;
  PlayerSingle* player = _player.get();
  const std::string who = "PlayerMoveController on '" + name() + "'";
  if (!SampleMoves::Ready(keys != nullptr, _warned, who, "its InputSystem")) return;
  // Both checks share _warned: once a missing input has been reported, a missing player skips the
  // frame silently.
  if (!SampleMoves::Ready(player != nullptr, _warned, who, "its PlayerSingle")) return;
  if (keys->IsUp()) player->MoveUp();
  if (keys->IsDown()) player->MoveDown();
  if (keys->IsLeft()) player->MoveLeft();
  if (keys->IsRight()) player->MoveRight();
}

}  // namespace Template
