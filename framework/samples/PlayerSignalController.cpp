/*
 * Moves once per delivered signal by the current frame's step, so two signals in one frame move it
 * twice.
 */
#include "framework/samples/PlayerSignalController.h"

#include "framework/samples/SampleMoves.h"

namespace Template {

void PlayerSignalController::OnInputData(InputSignalData data) {
  SampleMoves::Move(*transform(), data.IsUp, data.IsDown, data.IsLeft, data.IsRight);
}

}  // namespace Template
