#pragma once
// The card's object template: a rounded tile (image, canvas group, DragAndDrop) with its number
// in a label child that lets the pointer through.

#include "engine/core/Engine.h"

namespace game {

engine::ObjectTemplate CardTemplate();

}  // namespace game
