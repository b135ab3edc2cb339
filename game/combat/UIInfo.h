#pragma once
// Every soldier's UI element: a hit-point bar coloured by the gradient at the fraction left.
//   EnemyHP       a small screen-space bar above an enemy's head, hidden until the enemy has
//                 come a fifth of the way to the camera, growing as it comes closer.
//   PlayerUi      a defender's flat panel beside it: its bar, and ammunition, hit points,
//                 resistance (percent) and weapon damage, each behind its icon.
//   EnemyHPManager  makes a bar for every spawned enemy, under its own screen canvas.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Gradient.h"
#include "framework/di/Injected.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Image;
class RichTextLabel;
}  // namespace engine::ui

namespace game {

class Enemy;
class HealthController;
class Item;
class Soldier;

class UIInfo : public Template::Injected<UIInfo> {
 public:
  static constexpr float kFillSeconds = 0.1f;

  engine::Ref<Soldier> _soldier;
  // Template data: a filled image.
  engine::Ref<engine::ui::Image> hpBar;
  float maxWidth = 0.0f;
  engine::Ref<engine::Camera> _camera;
  float distanceSpawn = 0.0f;
  bool needToUpdate = false;
  engine::Gradient gradient;

  virtual void Initialize(Soldier* soldier);
  virtual void UpdateHP(HealthController* controller);

  // currentHP / maxHP clamped to 0..1; 0 when maxHP is not above 0.
  static float Fraction(int currentHP, int maxHP);

 protected:
  void OnSyncStart() override {}
};

class PlayerUi : public Template::Injected<PlayerUi, UIInfo> {
 public:
  // Template data.
  engine::Ref<engine::ui::RichTextLabel> info1;
  engine::Ref<engine::ui::RichTextLabel> info2;
  float maxArmorWidth = 0.0f;

  int resistance = 0;
  int capacity = 0;
  int maxCapacity = 0;
  int hp = 0;
  int damage = 0;

  void Initialize(Soldier* soldier) override;
  void UpdateHP(HealthController* controller) override;
  // The weapon in hand, or none.
  void UpdateGunData(Item* weapon);

 protected:
  // Lies flat, facing up, whatever the defender does; and stays where it was placed beside the
  // defender's standing direction, rather than swinging round behind it as it turns to catch or
  // aim (where the defender's body and its neighbours' panels would hide it).
  void LateUpdate() override;

 private:
  void UpdateInfo();

  engine::Vector3 _placed;
  bool _hasPlaced = false;
};

class EnemyHP : public Template::Injected<EnemyHP, UIInfo> {
 public:
  void Initialize(Soldier* soldier) override;
  // The bar's scale for a distance to the camera: 0 up to a fifth of the way from the spawn
  // distance, then growing to 1 at the camera; 0 while the spawn distance is 0.
  static float ScaleFor(float distance, float spawnDistance);

 protected:
  void Update() override;
};

class EnemyHPManager : public Template::Injected<EnemyHPManager> {
 public:
  // Template data: an EnemyHP bar.
  engine::ObjectTemplate enemyHpPrefab;

  void InstantiateEnemyHP(Enemy* enemy);

 protected:
  void OnSyncStart() override;
  void OnDestroy() override;
};

}  // namespace game
