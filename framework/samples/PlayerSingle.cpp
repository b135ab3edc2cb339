/*
 * Maps each direction to one flag of SampleMoves::Move. Calls within a frame add up: up plus right
 * gives a diagonal of about 1.41 steps.
 */
#include "framework/samples/PlayerSingle.h"

#include "framework/samples/SampleMoves.h"

namespace Template {

void PlayerSingle::MoveUp() { SampleMoves::Move(*transform(), true, false, false, false); }
void PlayerSingle::MoveDown() { SampleMoves::Move(*transform(), false, true, false, false); }
void PlayerSingle::MoveLeft() { SampleMoves::Move(*transform(), false, false, true, false); }
void PlayerSingle::MoveRight() { SampleMoves::Move(*transform(), false, false, false, true); }

}  // namespace Template
