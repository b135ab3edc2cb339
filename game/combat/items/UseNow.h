#pragma once

namespace game {

class IHaelthPointable;

// An item that takes effect the moment it reaches a defender's hand: armor, helmets, med kits.
class UseNow {
 public:
  virtual ~UseNow() = default;
  virtual bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) = 0;
};

// An item that falls out of the hand when replaced or emptied: weapons.
class IDroppable {
 public:
  virtual ~IDroppable() = default;
  virtual void Drop() = 0;
};

}  // namespace game
