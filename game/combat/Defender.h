#pragma once
// A soldier of the player's side, standing at its place. It catches what is thrown to it with a
// turn towards the item and, a second later, a turn back; armed, it then shoots the nearest
// enemy its detector sees until the weapon is empty, drops it and waits for the next one.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/combat/Soldier.h"

namespace game {

class Item;

class Defender : public Template::Injected<Defender, Soldier> {
 public:
  // Turning speed: a turn lasts (turn size) / speed seconds; the turn size |F - N| is 0..2.
  float speed = 4.0f;

  // The player released `target` over this defender; `value` is the piece's merge level (the
  // hand pose of a weapon).
  void LookAtTarget(Item* target, int value);
  // Stops fighting: the target check, the aiming and the detector.
  void DisableController();

  void Drop() override;
  void Die() override;
  void Fire() override;
  void UpdateUIInfo() override;

  engine::Quaternion defaultRotation() const { return _defaultRotation; }
  // The turn towards a thrown item and the turn back (inactive when none runs).
  const engine::Tween& turn() const { return t; }
  const engine::Tween& turnBack() const { return t1; }

  // The look rotation along D on the ground, and the turn size from `forward` to it; a zero D
  // keeps `current` (a look along the zero vector would face +z).
  static engine::Quaternion TurnTowards(engine::Vector3 d, engine::Quaternion current, engine::Vector3 forward,
                                        float& size);

 protected:
  void OnSyncStart() override;
  void OnSyncAfterStart() override;

 private:
  engine::Quaternion _defaultRotation;
  engine::Tween t;
  engine::Tween t1;
};

}  // namespace game
