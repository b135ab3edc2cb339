/*
 * Assembles a complete soldier in one pass and later turns it into a ragdoll. The build fills
 * SoldierBody as it goes: bones come first, then the points and hand targets hung on them, the
 * animator and the rig, and last the physics and the renderers, which look bones up through the
 * same component. A construction scope spans the whole build, so the components wake with their
 * references already set. At death FallAsRagdoll releases the bodies that the physics step stored.
 */
#include "game/models/SoldierModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/RigBuilder.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "game/models/SoldierAnimations.h"
#include "game/models/SoldierBodyParts.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Skin, boots and hair are the same for both sides; a side other than Defender gets the enemy's
// uniform and trousers.
SoldierLook SoldierLook::For(SoldierSide side) {
  SoldierLook look;
  look.skin = Color::Hex(0xE0AC82);
  look.boots = Color::Hex(0x2B2622);
  look.hair = Color::Hex(0x3B2A1E);
  if (side == SoldierSide::Defender) {
    look.uniform = Color::Hex(0x3A6EA5);
    look.trousers = Color::Hex(0x2C3E57);
  } else {
    look.uniform = Color::Hex(0xA8442E);
    look.trousers = Color::Hex(0x5A4632);
  }
  return look;
}

namespace {

Transform* Child(engine::Scene& scene, const char* name, Transform* parent, Vector3 local,
                 Vector3 euler = Vector3::zero()) {
  Transform* t = scene.CreateGameObject(name, parent)->transform();
  t->SetLocalPositionAndRotation(local, engine::Quaternion::Euler(euler));
  return t;
}

}  // namespace

void SoldierBody::FallAsRagdoll(Vector3 impulse) {
  for (const auto& ref : ragdollBodies)
    if (engine::Rigidbody* rb = ref.get()) {
      // Made dynamic before the push, since a kinematic body does not respond to forces. Each body
      // gets the full impulse, not a share: 6 newton seconds adds 2 m/s to a 3 kg forearm but
      // about 0.55 m/s to the 11 kg hips.
      rb->SetIsKinematic(false);
      rb->AddForce(impulse, engine::ForceMode::Impulse);
    }
}

GameObject* BuildSoldierModel(engine::Scene& scene, Transform* parent, const SoldierModelOptions& options) {
  engine::ConstructionScope building(scene);
  GameObject* root = scene.CreateGameObject(options.name, parent);
  root->SetLayer(options.bodyLayer);
  auto* body = root->AddComponent<SoldierBody>();
  body->side = options.side;

  // A parent must come before its children in the skeleton list, because Bone(def.parent) reads a
  // slot that an earlier turn of this loop filled. Count as the parent means the bone hangs
  // directly on the root.
  for (const SoldierBoneDef& def : SoldierSkeleton()) {
    Transform* parentBone = def.parent == SoldierBone::Count ? root->transform() : body->Bone(def.parent);
    Transform* bone = scene.CreateGameObject(std::string(def.name), parentBone)->transform();
    bone->SetLocalPosition(def.position);
    body->bones[static_cast<size_t>(def.bone)] = bone;
  }

  Transform* chest = body->Bone(SoldierBone::Chest);
  // At z 0.13 the point lies 1 cm in front of the chest box, whose front face is at 0.005 + 0.115
  // = 0.12.
  body->shotPosition = Child(scene, "ShotPosition", chest, {0, 0.06f, 0.13f});
  // Items point along the hand: the holder turns the item's forward down the fingers.
  body->itemHolder = Child(scene, "ItemHolder", body->Bone(SoldierBone::HandR), {0, -0.08f, 0.02f}, {90, 0, 0});

  const SoldierHandPose pose;
  body->firstHandTarget = Child(scene, "FirstHandTarget", chest, pose.firstTarget, pose.firstTargetEuler);
  body->firstHandHint = Child(scene, "FirstHandHint", chest, pose.firstHint);
  body->secondHandTarget = Child(scene, "SecondHandTarget", chest, pose.secondTarget, pose.secondTargetEuler);
  body->secondHandHint = Child(scene, "SecondHandHint", chest, pose.secondHint);

  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(SoldierAnimatorController());
  body->animator = animator;

  // The rig's constraints are applied in this order: the aims turn the body, then the hands
  // reach from where the shoulders ended up.
  Transform* rig = Child(scene, "Rig", root->transform(), Vector3::zero());
  // Kept under the rig rather than the chest: a target that turned with the chest would move away
  // as the chest aimed at it. It starts straight ahead of the root.
  body->aimTarget = Child(scene, "AimTarget", rig, {0, 1.4f, 6.0f});
  auto aim = [&](const char* objectName, SoldierBone bone, float limit) {
    auto* c = scene.CreateGameObject(objectName, rig)->AddComponent<engine::AimConstraint>();
    c->constrainedObject = body->Bone(bone);
    c->target = body->aimTarget;
    c->limit = limit;
    c->SetWeight(0);
    return c;
  };
  // The spine takes up to 25 degrees of a turn, the chest the rest.
  body->aimConstraints[0] = aim("AimSpine", SoldierBone::Spine, 25.0f);
  // For a turn of 40 degrees the spine takes 25 and the chest the remaining 15.
  body->aimConstraints[1] = aim("AimChest", SoldierBone::Chest, 180.0f);
  // The target says where the hand goes, and the hint towards which side the elbow bends. Both
  // must already exist here, as their references are copied into the constraint.
  auto hand = [&](const char* objectName, SoldierBone upper, SoldierBone fore, SoldierBone tip,
                  const engine::Ref<Transform>& target, const engine::Ref<Transform>& hint) {
    auto* c = scene.CreateGameObject(objectName, rig)->AddComponent<engine::TwoBoneIKConstraint>();
    c->root = body->Bone(upper);
    c->mid = body->Bone(fore);
    c->tip = body->Bone(tip);
    c->target = target;
    c->hint = hint;
    c->SetWeight(0);
    return c;
  };
  body->firstHandConstraint = hand("FirstHandIK", SoldierBone::UpperArmR, SoldierBone::ForearmR, SoldierBone::HandR,
                                   body->firstHandTarget, body->firstHandHint);
  body->secondHandConstraint = hand("SecondHandIK", SoldierBone::UpperArmL, SoldierBone::ForearmL, SoldierBone::HandL,
                                    body->secondHandTarget, body->secondHandHint);
  body->rig = root->AddComponent<engine::RigBuilder>();
  // Needs the bones filled in above. It also moves the bone objects to the ragdoll layer, while
  // the root keeps bodyLayer for the main collider.
  AddSoldierPhysics(*body, options.ragdollLayer);
  AddSoldierRenderers(scene, *body, SoldierLook::For(options.side), options.ragdollLayer);
  return root;
}

engine::ObjectTemplate SoldierModelTemplate(SoldierSide side) {
  SoldierModelOptions options;
  options.side = side;
  options.name = side == SoldierSide::Defender ? "Defender" : "Enemy";
  // The options are captured by value, so the template stays usable after this function returns.
  // Both layers keep their defaults, and the one name serves the template and the root object.
  return {options.name, [options](engine::Scene& scene, Transform* parent) {
            return BuildSoldierModel(scene, parent, options);
          }};
}

}  // namespace game
