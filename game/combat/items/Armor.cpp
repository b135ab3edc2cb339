#include "game/combat/items/Armor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/combat/IHaelthPointable.h"

namespace game {

void Armor::OnSyncStart() {
  Item::OnSyncStart();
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
    body->SetIsKinematic(false);
    body->AddForce(engine::Vector3::back(), engine::ForceMode::Impulse);
  }
  engine::Ref<engine::GameObject> self(gameObject());
  engine::Tweens::DelayedCall(
      5.0f,
      [self] {
        if (engine::GameObject* go = self.get())
          engine::Tweens::Scale(go->transform(), 0.0f, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self] {
            engine::Destroy(self);
          });
      },
      gameObject())
      .SetUpdate(true);
}

bool MedKit::Use(IHaelthPointable* target, bool) {
  if (target) target->UpdateHealth(damage);
  return false;
}

}  // namespace game
