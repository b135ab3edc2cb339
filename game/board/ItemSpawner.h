#pragma once
// Creates the bought pieces: the template of the button's index, or one drawn by weight; in the
// tutorial scene the first piece is template 0 and brings the throw hint, and a later piece of
// a template already on the board brings the merge hint.

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "framework/di/Injected.h"

namespace game {

class Cell;
class MovingObject;

class ItemSpawner : public Template::Injected<ItemSpawner> {
 public:
  // Scene data: the piece templates (template 0 is the tutorial's first piece, a weapon) and
  // their weights, fractions of 1 in the same order.
  std::vector<engine::ObjectTemplate> _movingObjectPrefab;
  std::vector<float> randomPercent;

  // Tutorial pieces by template index.
  std::map<int, std::vector<engine::Ref<MovingObject>>> positions;
  int savedIdx = -1;
  bool tutor = false;
  engine::Vector3 savedPso;

  // Creates a piece in the free cell; null (logged) if the template index has no template.
  MovingObject* CreateObject(Cell* cell);

  // The first index whose running sum of weights exceeds r. A draw that no sum exceeds (weights
  // adding up to less than 1, or r = 1 with a sum of exactly 1) takes the last template with a
  // weight above zero, so every draw buys a piece.
  static int Draw(const std::vector<float>& weights, float r);
};

}  // namespace game
