#include "game/cards/Cannon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Enemy.h"

namespace game {

void Cannon::OnSyncStart() {
  if (Enemy* enemy = gameObject()->scene()->FindObjectOfType<Enemy>()) target = enemy->transform();
}

void Cannon::Update() {
  if (engine::Transform* t = target.get()) transform()->LookAt(*t);
}

void Cannon::Interact(CardData data) {
  // A shake ends where it began, but one started during another would begin off the rest place
  // and end there: the running one is completed first.
  if (_shake.IsActive()) _shake.Complete();
  _shake = engine::Tweens::ShakePosition(transform(), static_cast<float>(data.value), kShakeStrength, kShakeVibrato,
                                         kShakeRandomness, false, false);
}

}  // namespace game
