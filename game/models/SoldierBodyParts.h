#pragma once
// The soldier's body parts: one box or capsule per bone, the same shape for what is drawn and
// for what collides, and the ragdoll made of them.
//
// Ragdoll: twelve bodies (hips, spine, chest, head, upper arms, forearms, thighs, shins); the
// neck, hands and feet have colliders that join the body of the bone above. Each body but the
// hips is held to the one above it by a joint: hinges at elbows and knees, limited ball joints
// elsewhere, with limits counted from the rest pose (the pose the joints connect in, when the
// soldier wakes). While the soldier lives every body is kinematic and follows the animation;
// the parts sit on their own layer so that detection rays, which look for the main collider,
// pass through them. Parts are sized so that no two bodies that are not jointed overlap in the
// rest pose: a ragdoll let go in it does not burst apart.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "game/models/SoldierSkeleton.h"

namespace engine {
class Mesh;
class Scene;
}

namespace game {

class SoldierBody;

enum class PartShape { Box, Capsule };
enum class PartColour { Uniform, Trousers, Skin, Boots, Hair };

struct SoldierPartDef {
  SoldierBone bone;
  PartShape shape;
  engine::Vector3 center;  // bone space
  engine::Vector3 size;    // box: the size; capsule (along y): x is the radius, y the height
  PartColour colour;
};

enum class RagdollJoint { None, Hinge, Ball };

struct SoldierRagdollDef {
  SoldierBone bone;
  float mass;                 // kilograms
  SoldierBone connectedTo;    // Count: none (the hips)
  RagdollJoint joint;
  engine::Vector3 axis;       // hinge axis, or the twist axis of a ball joint (bone space)
  engine::Vector3 swingAxis;  // ball joints
  float low, high;            // hinge limits, or the twist limits (degrees)
  float swing1, swing2;       // ball joints (degrees)
};

const std::vector<SoldierPartDef>& SoldierParts();
// Drawn only, with no collider: the hair.
const std::vector<SoldierPartDef>& SoldierTrim();
// A capsule mesh of that radius and overall height along y, caps round (the unit primitive
// scaled unevenly would squash them). Cached per size.
std::shared_ptr<const engine::Mesh> CapsuleMesh(float radius, float height);
const std::vector<SoldierRagdollDef>& SoldierRagdoll();

struct SoldierLook;

// Adds the colliders, the kinematic bodies and the joints to a soldier built by
// BuildSoldierModel (inside its construction scope), and its main collider.
void AddSoldierPhysics(SoldierBody& body, int ragdollLayer);

// Adds what is drawn: one mesh renderer per part, on a child "<bone>.Mesh" of its bone, in the
// side's colours. Materials are shared by every soldier of a look.
void AddSoldierRenderers(engine::Scene& scene, SoldierBody& body, const SoldierLook& look, int layer);

}  // namespace game
