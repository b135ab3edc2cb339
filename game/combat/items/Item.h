#pragma once
// What a soldier holds or puts on. On the board an item is the model of one merge level of a
// piece; thrown, it flies into a defender's hand. Items act on soldiers only through
// IHaelthPointable.
//
//   class          MaxCapacity             Capacity   CoolDown
//   Item           0                       0          currentDeleay > 0
//   Weapon ...     capacity at start       capacity   as Item
//   Armor, Helmet  resistance x 100 (trunc) capacity  as Item
//   MedKit         1                       1          never

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "framework/di/Injected.h"
#include "game/board/ItemType.h"

namespace game {

class Hand;
class IHaelthPointable;

class Item : public Template::Injected<Item> {
 public:
  // Template data: parts reset to their local origin when the item is put on a soldier.
  std::vector<engine::Ref<engine::Transform>> child;
  // Template data: the effect made at the hand when the item is put on.
  engine::ObjectTemplate psPrefab;
  // Template data: the item's kind; decides merging and how a defender takes it.
  game::ItemType ItemType = game::ItemType::Weapon;
  // Not read by the game; kept for whoever wants to know who the item last acted on.
  engine::Ref<IHaelthPointable> HaelthPointable;
  // Template data: local pose in the hand (degrees for the rotation).
  engine::Vector3 pos;
  engine::Vector3 rot;
  // Speed factor of the flight to a hand.
  float f = 1.5f;

  virtual int MaxCapacity() const { return 0; }
  virtual int Capacity() const { return 0; }
  // Acts on the target; for a weapon, whether shots are left.
  virtual bool Use(IHaelthPointable* haelthPointable, bool loseCapacity);

  bool CoolDown() const { return currentDeleay > 0.0f; }
  virtual void StartCooldown() { currentDeleay = shootDelay; }
  float currentDelay() const { return currentDeleay; }

  // Sends the item flying into `target`'s hand (MoveToHand): a straight line that follows the
  // hand, about 0.33 s; there it takes its pose in the hand and the hand takes it. A hand that is
  // destroyed on the way ends the flight, and the item falls where it is.
  void SetTarget(Hand* target);
  Hand* Target() const { return _target.get(); }
  // Lets go of the item wherever it is: it falls, and vanishes a while later.
  void Fall();
  float ShootDelay() const { return shootDelay; }
  void SetShootDelay(float seconds) { shootDelay = seconds; }

 protected:
  // Local position zero, world rotation (0, 90, 90): how armor, helmets and kits lie on the board.
  void OnSyncStart() override;
  // What a dropped item does: after 5 s of real time (a paused game still clears its drops) it
  // shrinks away over 0.5 s of game time and is destroyed.
  void ShrinkAwayLater();
  engine::Routine MoveToHand();

  // Seconds of cool-down left; keeps falling below 0 on a weapon.
  float currentDeleay = 0.0f;
  float shootDelay = 10.0f;
  engine::Ref<Hand> _target;
  engine::RoutineHandle _flight;
};

}  // namespace game
