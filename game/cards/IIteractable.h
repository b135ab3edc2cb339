#pragma once

#include "game/board/CardData.h"

namespace game {

// What a dropped card can be let go over: another card, or a scene object such as the cannon.
class IIteractable {
 public:
  virtual ~IIteractable() = default;
  virtual void Interact(CardData data) = 0;
};

}  // namespace game
