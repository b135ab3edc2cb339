#pragma once
// The board's data: the pieces of templates/pieces.json (shared by every level) and a level's
// "board" section.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct PieceDef {
  std::string name;
  std::vector<std::string> levels;  // item names, index = merge level
};

struct PieceCatalog {
  std::map<std::string, PieceDef> pieces;

  const PieceDef* Find(const std::string& name) const {
    auto it = pieces.find(name);
    return it == pieces.end() ? nullptr : &it->second;
  }
};

struct BoardDef {
  engine::Vector3 position;
  int cellsCountX = 3;
  int cellsCountY = 3;
  bool isRectangle = false;
  float size = 3.0f;
  float spacing = 0.0f;
};

}  // namespace game
