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
  static engine::ObjectTemplate Piece(const PieceDef& piece, const ItemCatalog& items);
};

}  // namespace game
