/*
 * Use passes the item, or the med kit's damage, to the target's matching update method and returns
 * false in each class, with or without a target.
 */
#include "game/combat/items/Armor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/combat/IHaelthPointable.h"

namespace game {

void Armor::OnSyncStart() {
  Item::OnSyncStart();
  // SetMaxCapacity has to be called before this for a new strength to count.
  capacity = maxCapacity;
}

bool Armor::Use(IHaelthPointable* target, bool) {
  if (target) target->UpdateArmor(this);
  return false;
}

bool Helmet::Use(IHaelthPointable* target, bool) {
  if (target) target->UpdateHelmet(this);
  return false;
}

void Armor::Drop() {
  // Worn armor is hidden at scale 0 under the soldier.
  transform()->SetLocalScale(engine::Vector3::one());
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    // A kinematic body ignores forces, so this has to come before the push.
    body->SetIsKinematic(false);
    body->AddForce(engine::Vector3::back(), engine::ForceMode::Impulse);
  }
  ShrinkAwayLater();
}

bool MedKit::Use(IHaelthPointable* target, bool) {
  if (target) target->UpdateHealth(damage);
  return false;
}

}  // namespace game
