#pragma once
// Body armor and helmets: put on when they reach a defender's hand; worn down by hits until
// they break and drop.

#include "game/combat/items/Item.h"
#include "game/combat/items/UseNow.h"

namespace game {

class Armor : public Template::Injected<Armor, Item>, public UseNow {
 public:
  // Share of a hit that the armor absorbs.
  float resistance = 0.1f;
  // Remaining strength, worn down by hits; set to maxCapacity at start.
  int capacity = 0;

  float Resistance() const { return resistance; }
  int MaxCapacity() const override { return static_cast<int>(resistance * 100.0f); }
  int Capacity() const override { return capacity; }
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
  // Called by the health controller when the worn armor breaks: it falls off backwards and,
  // 5 s of real time later, shrinks away and is destroyed.
  void Drop();

  // Template data: the strength when new.
  void SetMaxCapacity(int strength) { maxCapacity = strength; }
  int StrengthWhenNew() const { return maxCapacity; }

 protected:
  void OnSyncStart() override;

 private:
  int maxCapacity = 0;
};

class Helmet : public Template::Injected<Helmet, Armor> {
 public:
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
};

// Heals by -damage hit points (damage is negative).
class MedKit : public Template::Injected<MedKit, Item>, public UseNow {
 public:
  int damage = -20;

  int MaxCapacity() const override { return 1; }
  int Capacity() const override { return 1; }
  bool CoolDown() const { return false; }
  bool NeedTarget() const { return false; }
  void StartCooldown() override {}
  bool Use(IHaelthPointable* haelthPointable, bool loseCapacity) override;
};

}  // namespace game
