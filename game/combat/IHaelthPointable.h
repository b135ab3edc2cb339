#pragma once
// How every item acts on a soldier: through this interface alone, never on the soldier itself.
// The soldier's health controller implements it.

namespace engine {
class Transform;
}

namespace game {

class Armor;

class IHaelthPointable {
 public:
  virtual ~IHaelthPointable() = default;
  // The point shots aim at.
  virtual engine::Transform* ShotPosition() const = 0;
  // Positive: a hit of that strength; negative: healing.
  virtual void UpdateHealth(int amount) = 0;
  virtual void UpdateArmor(Armor* armor) = 0;
  virtual void UpdateHelmet(Armor* armor) = 0;
};

}  // namespace game
