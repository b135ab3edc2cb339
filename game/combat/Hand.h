#pragma once
// A soldier's hand, on its model: it holds the weapon in hand and takes what is thrown to it.
// A weapon replaces the one held (which is dropped); armor, a helmet or a med kit takes effect
// on the soldier's health at once and then stays hidden under `mainParent`.

#include "engine/core/Object.h"
#include "framework/di/Injected.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class Item;
class Soldier;

class Hand : public Template::Injected<Hand> {
 public:
  // Template data: where items that take effect at once are parked.
  engine::Ref<engine::Transform> mainParent;
  // Template data: the catch, heard as a thrown item lands in the hand (a defender's only).
  engine::Ref<engine::AudioSource> catchSound;

  Item* InHandItem() const { return _inHandItem.get(); }
  // The flight's arrival.
  void SetItem(Item* item);
  // Lets the held weapon fall and empties the hand.
  void DropItem();
  // The soldier whose hand this is.
  Soldier* Owner() const;

 private:
  engine::Ref<Item> _inHandItem;
};

}  // namespace game
