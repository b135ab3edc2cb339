#pragma once
// The board's object templates: a cell, and a piece with one item and one ghost per merge level.

#include "engine/core/Engine.h"

namespace game {

struct ItemCatalog;
struct PieceDef;

class BoardTemplates {
 public:
  static engine::ObjectTemplate Cell();
  // Every item the piece names is in `items` (the data check makes sure of it); one that is not
  // leaves its merge level out.
  // `cell`: the width of the board's cells, which the merge level's badge fills.
  static engine::ObjectTemplate Piece(const PieceDef& piece, const ItemCatalog& items, float cell = 0.6f);
};

}  // namespace game
