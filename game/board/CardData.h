#pragma once

#include <cstdint>

namespace game {

// The merge level of a piece, counted from 0; it indexes the piece's per-level items and ghosts.
struct CardData {
  int32_t value = 0;
};

}  // namespace game
