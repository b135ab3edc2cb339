#pragma once
// An enemy soldier. Only its identity and its health are here: a rocket's explosion hits the
// colliders whose own object carries an Enemy, through that enemy's health. Its behaviour (the
// soldier, its waves and its bounty) belongs to the combat code that spawns it.

#include "framework/di/Injected.h"
#include "game/combat/IHaelthPointable.h"

namespace game {

class Enemy : public Template::Injected<Enemy> {
 public:
  // Template data: the enemy's health controller.
  engine::Ref<IHaelthPointable> health;
};

}  // namespace game
