/*
 * Flies a rocket to the spot where its target stood at launch and sets off an explosion there that
 * hurts the enemies around it. Start-up stores the camera's position, Launch starts a move tween,
 * and the tween's completion calls Explode. Effects that must outlast the rocket are unparented
 * before it is destroyed, and the tween callbacks work through checked Ref handles or copies, not
 * bare pointers.
 */
#include "game/combat/items/Launchable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Enemy.h"
#include "game/combat/HealthController.h"
#include "game/ui/SoundManager.h"

namespace game {

void Launchable::OnSyncStart() {
  camer.Reset(engine::Camera::main());
  if (engine::Camera* cam = camer.get()) q = cam->transform()->position();
}

void Launchable::Launch(engine::Transform* target) {
  if (!target || _launched) return;
  _launched = true;
  transform()->SetParent(nullptr, true);
  const engine::Vector3 end = target->position();
  // Flight time grows with distance at 0.02 s per unit: 25 units take 0.5 s. The end point is read
  // once, so a target that moves on is not followed.
  const float seconds = 0.02f * engine::Vector3::Distance(transform()->position(), end);
  engine::Ref<Launchable> self(this);
  engine::Tweens::Move(transform(), end, seconds).SetEase(engine::Ease::InSine).OnComplete([self] {
    if (Launchable* rocket = self.get()) rocket->Explode();
  });
}

void Launchable::Explode() {
  for (const engine::Ref<engine::Collider>& c : engine::Physics::OverlapSphere(transform()->position(), explodingRadius)) {
    engine::Collider* collider = c.get();
    if (!collider) continue;
    // Only the collider's own object counts: a collider on an enemy's limb is not the enemy.
    Enemy* enemy = collider->gameObject()->GetComponent<Enemy>();
    if (!enemy) continue;
    if (IHaelthPointable* health = enemy->health.get()) health->UpdateHealth(kExplosionDamage);
  }
  if (engine::ParticleSystem* boom = system.get()) {
    boom->transform()->SetParent(nullptr, true);
    boom->Play(true);
  }
  // Its object leaves the rocket too (the template puts it on the effect's), so the bang
  // outlives the rocket destroyed below.
  if (engine::AudioSource* bang = sound.get(); bang && SoundManager::IsSound()) {
    bang->transform()->SetParent(nullptr, true);
    bang->Play();
  }
  if (engine::Camera* cam = camer.get()) {
    engine::Transform* camTransform = cam->transform();
    // Copied because the rocket is gone when the shake completes. It is the position stored at
    // start, so any camera move made since then is undone here.
    const engine::Vector3 home = q;
    engine::Ref<engine::Transform> camRef(camTransform);
    engine::Tweens::ShakePosition(camTransform, 1.0f, 0.7f, 10, 90.0f, false, true).OnComplete([camRef, home] {
      if (engine::Transform* t = camRef.get()) engine::Tweens::Move(t, home, 0.1f);
    });
  }
  engine::Destroy(gameObject());
}

}  // namespace game
