#include "game/combat/items/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

bool Item::Use(IHaelthPointable*, bool) { return false; }

void Item::OnSyncStart() {
  transform()->SetLocalPosition(engine::Vector3::zero());
  transform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 90.0f));
}

void Item::ShrinkAwayLater() {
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

}  // namespace game
