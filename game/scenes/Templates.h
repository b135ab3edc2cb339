#pragma once
// The object templates of a level, filled from the data files: a board cell, a piece with one
// item and one ghost per merge level, and each item with its model, muzzle, effects, sound and
// physics body. Items sit on layer 8, which the board's rays do not see.

#include <string>

#include "engine/core/Engine.h"

namespace game {

struct GameData;
struct ItemDef;
struct PieceDef;

class Templates {
 public:
  static constexpr int kItemLayer = 8;

  static engine::ObjectTemplate Cell();
  static engine::ObjectTemplate Piece(const PieceDef& piece, const GameData& data);
  // One item object, inactive, under `parent`.
  static engine::GameObject* BuildItem(const ItemDef& def, engine::Transform* parent);
  // A short burst of sparks (merges, putting gear on, muzzle flashes, the rocket's explosion).
  static engine::ObjectTemplate Sparks(std::string name, engine::Color color, int count, float speed, float size);
};

}  // namespace game
