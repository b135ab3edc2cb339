#pragma once
// The soldier's body: a procedural humanoid with its animator, its aiming rig and the points the
// game needs (the hand that holds items, the shot position on the chest). BuildSoldierModel
// makes one with every field set, for the soldier object templates of both sides.
//
// Hierarchy of a soldier (root "Soldier", facing +z, feet at its origin):
//   Hips > Spine > Chest > Neck > Head; Chest > UpperArm.L/R > Forearm > Hand; Hips > Thigh.L/R
//   > Shin > Foot. Hand.R > ItemHolder (items sit here). Chest > ShotPosition, and the hand
//   targets and hints (they turn with the aiming chest, so a hand pose is set once per weapon).
//   Rig > AimTarget, AimSpine, AimChest, FirstHandIK (right), SecondHandIK (left).
//
// Rig weights start at 0: an unarmed soldier stands as animated.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/models/SoldierSkeleton.h"

namespace engine {
class Animator;
class AimConstraint;
class RigBuilder;
class Scene;
class Transform;
class TwoBoneIKConstraint;
}  // namespace engine

namespace game {

enum class SoldierSide { Defender, Enemy };

struct SoldierLook {
  engine::Color uniform;
  engine::Color trousers;
  engine::Color skin;
  engine::Color boots;
  engine::Color helmet;

  static SoldierLook For(SoldierSide side);
};

// Everything the soldier classes and the rig controller need of a soldier's body.
class SoldierBody final : public engine::Component {
 public:
  std::array<engine::Ref<engine::Transform>, kSoldierBoneCount> bones;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::RigBuilder> rig;
  std::array<engine::Ref<engine::AimConstraint>, 2> aimConstraints;  // spine, chest
  engine::Ref<engine::TwoBoneIKConstraint> firstHandConstraint;      // right hand, holds the item
  engine::Ref<engine::TwoBoneIKConstraint> secondHandConstraint;     // left hand, on the weapon
  engine::Ref<engine::Transform> aimTarget;
  engine::Ref<engine::Transform> firstHandTarget;
  engine::Ref<engine::Transform> firstHandHint;
  engine::Ref<engine::Transform> secondHandTarget;
  engine::Ref<engine::Transform> secondHandHint;
  engine::Ref<engine::Transform> shotPosition;
  engine::Ref<engine::Transform> itemHolder;
  SoldierSide side = SoldierSide::Defender;

  engine::Transform* Bone(SoldierBone bone) const { return bones[static_cast<size_t>(bone)].get(); }
};

// Default hand poses (chest space), for a rifle held at the shoulder.
struct SoldierHandPose {
  engine::Vector3 firstTarget{0.12f, 0.08f, 0.35f};
  engine::Vector3 firstTargetEuler{-80, 0, 0};
  engine::Vector3 firstHint{0.45f, -0.30f, -0.20f};
  engine::Vector3 secondTarget{0.0f, 0.05f, 0.42f};
  engine::Vector3 secondTargetEuler{-80, 0, 0};
  engine::Vector3 secondHint{-0.35f, -0.35f, 0.10f};
};

// Builds a soldier under `parent` (the scene root when null) at its origin. Call it inside a
// construction scope (an object template's builder is); the soldier wakes with the scope.
engine::GameObject* BuildSoldierModel(engine::Scene& scene, engine::Transform* parent, SoldierSide side,
                                      std::string name = "Soldier");

// An object template that builds a soldier of that side.
engine::ObjectTemplate SoldierModelTemplate(SoldierSide side);

}  // namespace game
