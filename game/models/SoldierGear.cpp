/*
 * Hangs vests and helmets made of scaled cubes on a soldier's chest and head bones, so they move
 * with those bones. A higher tier enlarges the main block and adds pieces. The body's bones must
 * be in place first, because the gear is parented to them and takes their layer.
 */
#include "game/models/SoldierGear.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/models/SoldierModel.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;

// Tiers outside 1 to 3 take the nearest end's material: 0 gives index 0 and 7 gives index 2. Each
// is made on first use and then shared, so changing one changes all the gear that uses it.
const std::shared_ptr<engine::Material>& GearMaterial(int tier) {
  static std::shared_ptr<engine::Material> m[3];
  const int i = tier < 1 ? 0 : tier > 3 ? 2 : tier - 1;
  if (!m[i]) {
    static const Color colours[3] = {Color::Hex(0x6B7A4A), Color::Hex(0x4A5561), Color::Hex(0x2A2D33)};
    m[i] = std::make_shared<engine::Material>();
    m[i]->SetColor(colours[i]);
    m[i]->SetFloat("_Glossiness", 0.15f + 0.15f * static_cast<float>(i));
  }
  return m[i];
}

void Block(engine::Transform* parent, const char* name, Vector3 at, Vector3 size, int tier) {
  engine::GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Cube, name, parent);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale(size);
  auto* r = go->GetComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(GearMaterial(tier));
  go->SetLayer(parent->gameObject()->layer());
}

}  // namespace

engine::GameObject* BuildVest(SoldierBody& body, int tier) {
  engine::Transform* chest = body.Bone(SoldierBone::Chest);
  engine::GameObject* vest = engine::GameObject::Create("Vest " + std::to_string(tier), chest);
  // Set before the blocks are added, since Block copies the layer its parent has at that moment.
  vest->SetLayer(chest->gameObject()->layer());
  const float grow = 0.015f * static_cast<float>(tier);
  Block(vest->transform(), "Front", {0, 0.10f, 0.005f}, {0.40f + grow, 0.27f + grow, 0.25f + grow}, tier);
  // Half of grow keeps the plate level with the front block's face. At tier 2 grow is 0.03, so the
  // face is at z 0.145 and the plate spans 0.135 to 0.175: sunk 1 cm, standing 3 cm out.
  if (tier >= 2) Block(vest->transform(), "Plate", {0, 0.12f, 0.14f + grow * 0.5f}, {0.24f, 0.16f, 0.04f}, tier);
  if (tier >= 3) {
    Block(vest->transform(), "Guard.L", {-0.22f, 0.2f, 0}, {0.12f, 0.06f, 0.16f}, tier);
    Block(vest->transform(), "Guard.R", {0.22f, 0.2f, 0}, {0.12f, 0.06f, 0.16f}, tier);
  }
  vest->SetActive(false);
  return vest;
}

engine::GameObject* BuildHelmet(SoldierBody& body, int tier) {
  engine::Transform* head = body.Bone(SoldierBone::Head);
  engine::GameObject* helmet = engine::GameObject::Create("Helmet " + std::to_string(tier), head);
  helmet->SetLayer(head->gameObject()->layer());
  const float grow = 0.01f * static_cast<float>(tier);
  // Even at tier 1 the dome (0.26 x 0.13 x 0.28) encloses the head's hair box, so no hair shows
  // through.
  Block(helmet->transform(), "Dome", {0, 0.2f, 0}, {0.25f + grow, 0.12f + grow, 0.27f + grow}, tier);
  if (tier >= 2) Block(helmet->transform(), "Brim", {0, 0.15f, 0.13f}, {0.26f, 0.03f, 0.06f}, tier);
  if (tier >= 3) Block(helmet->transform(), "Visor", {0, 0.1f, 0.135f}, {0.2f, 0.06f, 0.02f}, tier);
  helmet->SetActive(false);
  return helmet;
}

}  // namespace game
