#pragma once
// A soldier's aiming rig: the aim constraints that turn the upper body towards `target`, the
// two hand constraints that put the hands on the weapon, and the hand poses per weapon
// (LeftHandSetUp, indexed by a defender's weapon merge level or an enemy weapon's HandSetup).
// Every weight moves by a 0.25 s tween that replaces the previous one of its slot, and the aim
// target follows `curretnTraget` a tenth of the way (10 x frame time) each frame.

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/di/Injected.h"

namespace engine {
class AimConstraint;
class RigBuilder;
class Transform;
class TwoBoneIKConstraint;
}  // namespace engine

namespace game {

// One hand pose: local positions (and rotations, Euler degrees) of the hand targets and hints.
struct LeftHandSetUp {
  engine::Vector3 TargetPosition;
  engine::Vector3 TargetRotation;
  engine::Vector3 HintPosition;
  engine::Vector3 RTargetPosition;
  engine::Vector3 RTargetRotation;
  engine::Vector3 RHintPosition;
};

class RigController : public Template::Injected<RigController> {
 public:
  static constexpr float kWeightSeconds = 0.25f;

  // Template data.
  engine::Ref<engine::RigBuilder> Rig;
  // At most two aim constraints (one tween slot each).
  std::vector<engine::Ref<engine::AimConstraint>> rig;
  engine::Ref<engine::TwoBoneIKConstraint> secondHandConstraint;
  engine::Ref<engine::TwoBoneIKConstraint> firstHandConstraint;
  std::vector<game::LeftHandSetUp> LeftHandSetUp;
  engine::Ref<engine::Transform> SHandTarget, ShandHint, FhandTarget, FhandHint;
  engine::Ref<engine::Transform> target;
  // What `target` follows; none leaves it where it is.
  engine::Ref<engine::Transform> curretnTraget;

  void SetRig(float i);
  void SetFirstConstraint(float i);
  void SetSecondConstraint(float i);
  // Takes hand pose `inxed` and rebuilds the rig; an index without a pose is logged and ignored.
  void UpdateHandSetUp(int inxed);
  void SetTarget(engine::Transform* aimAt) { curretnTraget.Reset(aimAt); }
  // The pose taken last (-1 before any).
  int handSetUp() const { return _handSetUp; }

 protected:
  void LateUpdate() override;

 private:
  std::array<engine::Tween, 2> t2;
  engine::Tween t;
  engine::Tween t1;
  int _handSetUp = -1;
};

}  // namespace game
