#pragma once
// The rocket of a launcher. Launched once: it flies to the target, explodes, hits every enemy
// within its radius for 100 whoever fired it, shakes the camera and is destroyed; its
// explosion effect (and its sound) stays behind in the scene.

#include "engine/core/Math.h"
#include "framework/di/Injected.h"

namespace engine {
class AudioSource;
class Camera;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class Launchable : public Template::Injected<Launchable> {
 public:
  static constexpr int kExplosionDamage = 100;

  // Template data: the explosion, a child of the rocket.
  engine::Ref<engine::ParticleSystem> system;
  // Template data: the bang, on the explosion's object, which outlives the rocket.
  engine::Ref<engine::AudioSource> sound;
  float explodingRadius = 12.0f;

  void Launch(engine::Transform* target);
  // The explosion at the rocket's position; public so a test can set one off in place.
  void Explode();
  bool launched() const { return _launched; }

 protected:
  // Remembers the main camera and where it stands, to put it back after the shake.
  void OnSyncStart() override;

 private:
  engine::Vector3 q;
  engine::Ref<engine::Camera> camer;
  bool _launched = false;
};

}  // namespace game
