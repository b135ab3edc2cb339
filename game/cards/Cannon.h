#pragma once
// A scene object that takes cards: it faces its target (the first enemy of the scene when it
// starts) and shakes for as many seconds as the dropped card's value.

#include "engine/tween/Tween.h"
#include "framework/di/Injected.h"
#include "game/cards/IIteractable.h"

namespace engine {
class Transform;
}

namespace game {

class Cannon : public Template::Injected<Cannon>, public IIteractable {
 public:
  static constexpr float kShakeStrength = 0.1f;
  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 90.0f;

  // What the cannon faces; held weakly, so a destroyed target leaves the cannon where it points.
  engine::Ref<engine::Transform> target;

  void Interact(CardData data) override;
  // The running shake, if any.
  engine::Tween shake() const { return _shake; }

 protected:
  void OnSyncStart() override;
  void Update() override;

 private:
  engine::Tween _shake;
};

}  // namespace game
