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
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/models/SoldierSkeleton.h"

namespace engine {
class Animator;
class AimConstraint;
class CapsuleCollider;
class Collider;
class Rigidbody;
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
  engine::Color hair;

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
  // The collider detection rays hit (on the root); destroyed alone when the soldier dies.
  engine::Ref<engine::CapsuleCollider> mainCollider;
  // Kinematic while the soldier lives; see SoldierBodyParts.h.
  std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies;
  std::vector<engine::Ref<engine::Collider>> partColliders;
  SoldierSide side = SoldierSide::Defender;

  engine::Transform* Bone(SoldierBone bone) const { return bones[static_cast<size_t>(bone)].get(); }

  // Lets the body fall: every ragdoll body becomes dynamic and gets `impulse` (newton seconds,
  // world axes). The animator should be disabled first, or it keeps posing the bones the
  // bodies now drive.
  void FallAsRagdoll(engine::Vector3 impulse);
};

// Default hand poses (chest space) for a rifle held at the right shoulder, pointing straight
// ahead along the chest: the right hand on the grip, the left under the fore-end.
struct SoldierHandPose {
  engine::Vector3 firstTarget{0.08f, 0.08f, 0.25f};
  engine::Vector3 firstTargetEuler{-90, 0, 0};
  engine::Vector3 firstHint{0.45f, -0.30f, -0.20f};
  engine::Vector3 secondTarget{0.05f, 0.03f, 0.42f};
  engine::Vector3 secondTargetEuler{-80, 0, 0};
  engine::Vector3 secondHint{-0.40f, -0.35f, 0.10f};
};

struct SoldierModelOptions {
  SoldierSide side = SoldierSide::Defender;
  std::string name = "Soldier";
  // The root's layer, and so the main collider's (the one detection rays look for).
  int bodyLayer = 0;
  // The body parts' layer: keep it out of the detectors' masks. 2 is "Ignore Raycast".
  int ragdollLayer = 2;
};

// Builds a soldier under `parent` (the scene root when null) at its origin. It opens a
// construction scope of its own, so the soldier wakes when the outermost scope ends (at once
// when called outside one).
engine::GameObject* BuildSoldierModel(engine::Scene& scene, engine::Transform* parent,
                                      const SoldierModelOptions& options = {});

// An object template that builds a soldier of that side.
engine::ObjectTemplate SoldierModelTemplate(SoldierSide side);

}  // namespace game
