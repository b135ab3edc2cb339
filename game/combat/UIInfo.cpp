/*
 * Shows soldiers' state on screen, with the bar's colour and fill shared by both kinds of element.
 * Health changes are pushed in through UpdateHP, while placement is worked out anew each frame: a
 * defender's panel from the defender's default rotation, an enemy's bar from its distance to the
 * camera. Initialize comes first, as it stores the soldier and camera which the per-frame code
 * reads.
 */
#include "game/combat/UIInfo.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UITweens.h"
#include "game/combat/Defender.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/HealthController.h"
#include "game/combat/Soldier.h"
#include "game/combat/items/Weapon.h"

namespace game {

float UIInfo::Fraction(int currentHP, int maxHP) {
  if (maxHP <= 0) return 0.0f;
  return engine::Mathf::Clamp01(static_cast<float>(currentHP) / static_cast<float>(maxHP));
}

void UIInfo::Initialize(Soldier* soldier) {
  _soldier.Reset(soldier);
  _camera.Reset(engine::Camera::main());
  if (engine::ui::Image* bar = hpBar.get()) bar->SetColor(gradient.Evaluate(1.0f));
}

void UIInfo::UpdateHP(HealthController* controller) {
  engine::ui::Image* bar = hpBar.get();
  if (!controller || !bar) return;
  const float f = Fraction(controller->currentHP(), controller->maxHP());
  bar->SetColor(gradient.Evaluate(f));
  // A second hit within the 0.1 s fill would otherwise leave two tweens pulling the bar towards
  // different fractions.
  engine::Tweens::Kill(bar);
  engine::ui::UITweens::FillAmount(bar, f, kFillSeconds).SetEase(engine::Ease::InSine);
}

void PlayerUi::Initialize(Soldier* soldier) {
  UIInfo::Initialize(soldier);
  UpdateInfo();
}

void PlayerUi::UpdateHP(HealthController* controller) {
  if (controller) {
    // Truncated to whole percent: a resistance of 0.25 shows as 25, and a total above 1 shows more
    // than 100.
    resistance = static_cast<int>(controller->currentResistance() * 100.0f);
    hp = controller->currentHP();
  }
  UpdateInfo();
  UIInfo::UpdateHP(controller);
}

void PlayerUi::UpdateGunData(Item* weapon) {
  if (!weapon) {
    capacity = 0;
    damage = 0;
  } else {
    capacity = weapon->Capacity();
    auto* w = dynamic_cast<Weapon*>(weapon);
    damage = w ? w->Damage() : 0;
  }
  UpdateInfo();
}

void PlayerUi::UpdateInfo() {
  if (engine::ui::TextGraphic* a = info1.get())
    a->SetText("<sprite=0> " + std::to_string(capacity) + "\n" + "<sprite=1> " + std::to_string(hp) + " ");
  if (engine::ui::TextGraphic* b = info2.get())
    b->SetText("<sprite=2> " + std::to_string(resistance) + "\n" + "<sprite=3> " + std::to_string(damage));
}

void PlayerUi::LateUpdate() {
  engine::Transform* t = transform();
  auto* defender = dynamic_cast<Defender*>(_soldier.get());
  engine::Transform* body = defender ? defender->transform() : nullptr;
  if (body && t->parent() == body) {
    // Its place in the defender's own space, as the level put it (read before any turn moved it).
    if (!_hasPlaced) _placed = t->localPosition();
    _hasPlaced = true;
    // Built from the default rotation in world space, so the defender's current turn drops out.
    // This changes the local position, which is why `_placed` is read just once.
    t->SetPosition(body->position() + defender->defaultRotation() * _placed);
  }
  static const engine::Quaternion flat = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
  t->SetRotation(flat);
}

// With a spawn distance of 10, a bar at distance 9 gets 0.1 and stays hidden, and at 5 it gets
// 0.5. Past the threshold it appears at just over 0.2 rather than growing from nothing. An enemy
// farther off than its spawn distance gives a negative value, hence 0.
float EnemyHP::ScaleFor(float distance, float spawnDistance) {
  if (spawnDistance <= 0.0f) return 0.0f;
  const float a = 1.0f - distance / spawnDistance;
  return a <= 0.2f ? 0.0f : std::min(a, 1.0f);
}

void EnemyHP::Initialize(Soldier* soldier) {
  UIInfo::Initialize(soldier);
  transform()->SetLocalScale(engine::Vector3::zero());
  engine::Camera* cam = _camera.get();
  // Measured once, as the full length of the approach; without a soldier or camera it is 0 and
  // ScaleFor keeps the bar hidden.
  distanceSpawn = soldier && cam ? engine::Vector3::Distance(soldier->transform()->position(), cam->transform()->position())
                                 : 0.0f;
}

void EnemyHP::Update() {
  Soldier* s = _soldier.get();
  engine::Camera* cam = _camera.get();
  if (!s || !cam) return;
  const float k = ScaleFor(engine::Vector3::Distance(s->transform()->position(), cam->transform()->position()), distanceSpawn);
  transform()->SetLocalScale(engine::Vector3::one() * k);
  HealthController* h = s->health.get();
  engine::Transform* shotAt = h ? h->ShotPosition() : nullptr;
  if (!shotAt) return;
  // The bar sits one unit above the aim point; the projected depth is discarded to keep it flat on
  // the screen.
  const engine::Vector3 p = cam->WorldToScreenPoint(shotAt->position() + engine::Vector3::up());
  transform()->SetPosition({p.x, p.y, 0.0f});
}

void EnemyHPManager::OnSyncStart() { EnemySpawner::OnEnemySpawn.Add(this, &EnemyHPManager::InstantiateEnemyHP); }

// The event is static and does not go away with this manager, so the subscription has to be taken
// back here.
void EnemyHPManager::OnDestroy() {
  EnemySpawner::OnEnemySpawn.Remove(this, &EnemyHPManager::InstantiateEnemyHP);
  InjectedMono::OnDestroy();
}

void EnemyHPManager::InstantiateEnemyHP(Enemy* enemy) {
  if (!enemy || !enemyHpPrefab) return;
  engine::GameObject* go = engine::Instantiate(enemyHpPrefab, transform());
  auto* bar = go ? go->GetComponent<UIInfo>() : nullptr;
  if (!bar) return;
  bar->Initialize(enemy);
  // The bar hangs under this manager, not under the enemy, so it would not go with the body; Die
  // destroys it through the `ui` reference set here.
  enemy->SetUI(bar);
}

}  // namespace game
