#pragma once
// A soldier's hit points, the body armor and helmet it wears, and the point shots aim at. Items
// act on a soldier only through IHaelthPointable, which this implements: a hit costs
// (1 - worn resistance) x amount hit points, truncated, and wears down one worn piece (the
// armor first, then the helmet) by the full amount until it breaks and drops.
//
// The worn Armor items belong to the scene (hidden under the soldier's hand); the controller
// only refers to them, weakly.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/di/Injected.h"
#include "game/combat/IHaelthPointable.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {
class RectTransform;
}

namespace game {

class Armor;
class Soldier;

// The visual pieces on the soldier's model of one armor (or helmet) level, matched to a worn
// item by its resistance.
struct ArmorData {
  std::vector<engine::Ref<engine::GameObject>> positions;
  float resistance = 0.0f;
};

class HealthController : public Template::Injected<HealthController>, public IHaelthPointable {
 public:
  // Template data.
  std::vector<ArmorData> armors;
  std::vector<ArmorData> helmets;
  int maxHp1 = 100;
  engine::Ref<engine::Transform> shotPosition;
  // The UI element of the soldier that Initialize places (a defender's panel).
  engine::Ref<engine::ui::RectTransform> offsetedData;
  // Developer flag: the D key sets it; nothing reads it.
  bool debug = true;

  // Once, right after the soldier is made: full health, no armor, the panel placed.
  void Initialize(Soldier* _soldier, engine::Vector3 pos, engine::Vector3 rot);

  engine::Transform* ShotPosition() const override { return shotPosition.get(); }
  void UpdateHealth(int amount) override;
  void UpdateArmor(Armor* armor) override;
  void UpdateHelmet(Armor* armor) override;

  int maxHP() const { return _maxHP; }
  int currentHP() const { return _currentHP; }
  Armor* currentArmor() const { return _currentArmor.get(); }
  Armor* currentHelmet() const { return _currentHelmet.get(); }
  Soldier* soldier() const { return _soldier.get(); }
  // Armor plus helmet resistance; not clamped.
  float currentResistance() const;

  // The hit-point loss of a hit of `amount` at `resistance`: never negative, whatever the
  // resistance (a total above 1 absorbs the whole hit rather than healing).
  static int HitPointLoss(int amount, float resistance);

 protected:
  void Update() override;

 private:
  // Wears `worn` down by `amount`; a piece that breaks is dropped and its visuals hidden.
  void Wear(engine::Ref<Armor>& worn, std::vector<ArmorData>& visuals, int amount);
  static void Show(std::vector<ArmorData>& visuals, const Armor* armor);

  int _maxHP = 0;
  int _currentHP = 0;
  engine::Ref<Armor> _currentArmor;
  engine::Ref<Armor> _currentHelmet;
  engine::Ref<Soldier> _soldier;
};

}  // namespace game
