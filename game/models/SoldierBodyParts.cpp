#include "game/models/SoldierBodyParts.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/models/SoldierModel.h"

namespace game {

using B = SoldierBone;
using engine::Vector3;

const std::vector<SoldierPartDef>& SoldierParts() {
  using S = PartShape;
  using C = PartColour;
  static const std::vector<SoldierPartDef> parts = {
      {B::Hips, S::Box, {0, -0.02f, 0}, {0.28f, 0.20f, 0.22f}, C::Trousers},
      {B::Spine, S::Box, {0, 0.10f, 0}, {0.28f, 0.19f, 0.19f}, C::Uniform},
      {B::Chest, S::Box, {0, 0.12f, 0.005f}, {0.38f, 0.28f, 0.23f}, C::Uniform},
      {B::Neck, S::Capsule, {0, 0.04f, 0}, {0.05f, 0.12f, 0}, C::Skin},
      {B::Head, S::Capsule, {0, 0.12f, 0.01f}, {0.11f, 0.26f, 0}, C::Skin},
      {B::UpperArmL, S::Capsule, {0, -0.15f, 0}, {0.055f, 0.33f, 0}, C::Uniform},
      {B::ForearmL, S::Capsule, {0, -0.135f, 0}, {0.05f, 0.29f, 0}, C::Uniform},
      {B::HandL, S::Box, {0, -0.05f, 0}, {0.06f, 0.10f, 0.04f}, C::Skin},
      {B::UpperArmR, S::Capsule, {0, -0.15f, 0}, {0.055f, 0.33f, 0}, C::Uniform},
      {B::ForearmR, S::Capsule, {0, -0.135f, 0}, {0.05f, 0.29f, 0}, C::Uniform},
      {B::HandR, S::Box, {0, -0.05f, 0}, {0.06f, 0.10f, 0.04f}, C::Skin},
      {B::ThighL, S::Capsule, {0, -0.21f, 0}, {0.07f, 0.45f, 0}, C::Trousers},
      {B::ShinL, S::Capsule, {0, -0.21f, 0}, {0.06f, 0.44f, 0}, C::Trousers},
      {B::FootL, S::Box, {0, -0.025f, 0.05f}, {0.10f, 0.07f, 0.24f}, C::Boots},
      {B::ThighR, S::Capsule, {0, -0.21f, 0}, {0.07f, 0.45f, 0}, C::Trousers},
      {B::ShinR, S::Capsule, {0, -0.21f, 0}, {0.06f, 0.44f, 0}, C::Trousers},
      {B::FootR, S::Box, {0, -0.025f, 0.05f}, {0.10f, 0.07f, 0.24f}, C::Boots},
  };
  return parts;
}

const std::vector<SoldierPartDef>& SoldierTrim() {
  static const std::vector<SoldierPartDef> trim = {
      {B::Head, PartShape::Box, {0, 0.20f, -0.015f}, {0.21f, 0.09f, 0.23f}, PartColour::Hair},
  };
  return trim;
}

const std::vector<SoldierRagdollDef>& SoldierRagdoll() {
  using J = RagdollJoint;
  const Vector3 up{0, 1, 0}, down{0, -1, 0}, right{1, 0, 0}, forward{0, 0, 1};
  // Limits cover the live poses (an aimed spine and chest, arms raised to a weapon, a crouch), so
  // letting go never starts with a joint snapping back. Ball joints put the wide forward swing on
  // swing2: swing1 is held below 90 degrees and grows unstable near it. Hinge angles count as
  // turns about +x: a forearm bends forwards (negative), a shin backwards; both may pass straight
  // by 5 degrees, so a limb lying straight does not rest on its limit.
  static const std::vector<SoldierRagdollDef> bodies = {
      {B::Hips, 11.0f, B::Count, J::None, {}, {}, 0, 0, 0, 0},
      {B::Spine, 8.0f, B::Hips, J::Ball, up, forward, -30, 30, 20, 35},
      {B::Chest, 10.0f, B::Spine, J::Ball, up, forward, -45, 45, 20, 35},
      {B::Head, 5.0f, B::Chest, J::Ball, up, forward, -45, 45, 30, 40},
      {B::UpperArmL, 3.5f, B::Chest, J::Ball, down, forward, -40, 40, 60, 100},
      {B::ForearmL, 3.0f, B::UpperArmL, J::Hinge, right, {}, -135, 5, 0, 0},
      {B::UpperArmR, 3.5f, B::Chest, J::Ball, down, forward, -40, 40, 60, 100},
      {B::ForearmR, 3.0f, B::UpperArmR, J::Hinge, right, {}, -135, 5, 0, 0},
      {B::ThighL, 7.5f, B::Hips, J::Ball, down, forward, -30, 30, 35, 95},
      {B::ShinL, 5.0f, B::ThighL, J::Hinge, right, {}, -5, 155, 0, 0},
      {B::ThighR, 7.5f, B::Hips, J::Ball, down, forward, -30, 30, 35, 95},
      {B::ShinR, 5.0f, B::ThighR, J::Hinge, right, {}, -5, 155, 0, 0},
  };
  return bodies;
}

void AddSoldierPhysics(SoldierBody& body, int ragdollLayer) {
  for (const SoldierPartDef& part : SoldierParts()) {
    engine::GameObject* go = body.Bone(part.bone)->gameObject();
    go->SetLayer(ragdollLayer);
    if (part.shape == PartShape::Box) {
      body.partColliders.emplace_back(go->AddComponentWith<engine::BoxCollider>([&](engine::BoxCollider& c) {
        c.SetCenter(part.center);
        c.SetSize(part.size);
      }));
    } else {
      body.partColliders.emplace_back(go->AddComponentWith<engine::CapsuleCollider>([&](engine::CapsuleCollider& c) {
        c.SetCenter(part.center);
        c.SetRadius(part.size.x);
        c.SetHeight(part.size.y);
        c.SetDirection(1);
      }));
    }
  }
  for (const SoldierRagdollDef& def : SoldierRagdoll()) {
    engine::GameObject* go = body.Bone(def.bone)->gameObject();
    auto* rb = go->AddComponentWith<engine::Rigidbody>([&](engine::Rigidbody& r) {
      r.SetMass(def.mass);
      r.SetIsKinematic(true);
      // Some damping so limbs stop swinging soon after they land. A jointed chain lying on the
      // ground keeps quivering (the solver's joint corrections against the contacts), so the
      // sleep thresholds are set above that quiver, or the body would never come to rest.
      r.SetDrag(0.05f);
      r.SetAngularDrag(2.5f);
      r.SetSleepThresholds(0.5f, 90.0f);
    });
    body.ragdollBodies.emplace_back(rb);
  }
  for (const SoldierRagdollDef& def : SoldierRagdoll()) {
    if (def.joint == RagdollJoint::None) continue;
    engine::GameObject* go = body.Bone(def.bone)->gameObject();
    auto* connected = body.Bone(def.connectedTo)->GetComponent<engine::Rigidbody>();
    if (def.joint == RagdollJoint::Hinge) {
      go->AddComponentWith<engine::HingeJoint>([&](engine::HingeJoint& j) {
        j.SetConnectedBody(connected);
        j.SetAxis(def.axis);
        j.SetUseLimits(true);
        j.SetLimits({def.low, def.high});
      });
    } else {
      go->AddComponentWith<engine::CharacterJoint>([&](engine::CharacterJoint& j) {
        j.SetConnectedBody(connected);
        j.SetAxis(def.axis);
        j.SetSwingAxis(def.swingAxis);
        j.SetLowTwistLimit(def.low);
        j.SetHighTwistLimit(def.high);
        j.SetSwing1Limit(def.swing1);
        j.SetSwing2Limit(def.swing2);
      });
    }
  }
  // The main collider: what detection rays hit. On the root, which has no body, so it is a
  // static collider that follows the root; it can be destroyed alone at death.
  body.mainCollider = body.gameObject()->AddComponentWith<engine::CapsuleCollider>([](engine::CapsuleCollider& c) {
    c.SetCenter({0, 0.9f, 0});
    c.SetRadius(0.3f);
    c.SetHeight(1.8f);
    c.SetDirection(1);
  });
}

}  // namespace game

namespace game {

std::shared_ptr<const engine::Mesh> CapsuleMesh(float radius, float height) {
  static std::map<std::pair<float, float>, std::shared_ptr<const engine::Mesh>> cache;
  auto key = std::make_pair(radius, height);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // The unit capsule: caps of radius 0.5 about y = -0.5 and +0.5, its vertices all on the caps
  // (the straight part joins their equators). Each cap is scaled to the radius and moved out.
  auto mesh = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Capsule);
  const float reach = std::max(0.0f, 0.5f * height - radius);
  for (Vector3& v : mesh->vertices) {
    float side = v.y >= 0.0f ? 1.0f : -1.0f;
    Vector3 offset{v.x, v.y - 0.5f * side, v.z};
    v = Vector3{0, reach * side, 0} + offset * (2.0f * radius);
  }
  mesh->name = "SoldierCapsule";
  mesh->MarkChanged();
  cache.emplace(key, mesh);
  return mesh;
}

void AddSoldierRenderers(engine::Scene& scene, SoldierBody& body, const SoldierLook& look, int layer) {
  // One material per colour and look, shared by every soldier wearing it.
  static std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Material>> materials;
  auto material = [](engine::Color c) {
    auto key = std::make_tuple(c.r, c.g, c.b);
    auto& m = materials[key];
    if (!m) {
      m = std::make_shared<engine::Material>();
      m->SetColor(c);
      m->SetFloat("_Glossiness", 0.25f);
    }
    return m;
  };
  auto colour = [&](PartColour c) {
    switch (c) {
      case PartColour::Uniform: return look.uniform;
      case PartColour::Trousers: return look.trousers;
      case PartColour::Skin: return look.skin;
      case PartColour::Boots: return look.boots;
      case PartColour::Hair: return look.hair;
    }
    return look.uniform;
  };
  const auto cube = engine::Mesh::Primitive(engine::PrimitiveType::Cube);
  std::vector<SoldierPartDef> drawn = SoldierParts();
  drawn.insert(drawn.end(), SoldierTrim().begin(), SoldierTrim().end());
  for (const SoldierPartDef& part : drawn) {
    engine::Transform* bone = body.Bone(part.bone);
    engine::GameObject* go = scene.CreateGameObject(bone->gameObject()->name() + ".Mesh", bone);
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(part.center);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    if (part.shape == PartShape::Box) {
      go->transform()->SetLocalScale(part.size);
      r->SetMesh(cube);
    } else {
      r->SetMesh(CapsuleMesh(part.size.x, part.size.y));
    }
    r->SetSharedMaterial(material(colour(part.colour)));
  }
}

}  // namespace game
