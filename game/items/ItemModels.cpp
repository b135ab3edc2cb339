#include "game/items/ItemModels.h"

#include <functional>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

// Builds one model's parts under a root.
class Parts {
 public:
  Parts(engine::Transform* root, bool ghost) : _root(root), _ghost(ghost) {}

  engine::GameObject* Add(PrimitiveType type, Vector3 position, Vector3 scale, Color color, Vector3 euler = {}) {
    engine::GameObject* go = engine::CreatePrimitive(type, {}, _root);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    auto* r = go->GetComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Standard");
    if (_ghost) {
      color.a = ItemModels::ghostAlpha;
      material->SetFloat("_SrcBlend", static_cast<float>(engine::BlendFactor::SrcAlpha));
      material->SetFloat("_DstBlend", static_cast<float>(engine::BlendFactor::OneMinusSrcAlpha));
      material->SetFloat("_ZWrite", 0.0f);
      material->EnableKeyword("_ALPHABLEND_ON");
      material->SetRenderQueue(engine::RenderQueue::Transparent);
      r->shadowCastingMode = engine::ShadowCastingMode::Off;
    }
    material->SetColor(color);
    r->SetMaterial(material);
    return go;
  }
  engine::GameObject* Box(Vector3 p, Vector3 s, Color c, Vector3 e = {}) { return Add(PrimitiveType::Cube, p, s, c, e); }
  // A cylinder lying along x, `length` long.
  engine::GameObject* Tube(Vector3 p, float length, float diameter, Color c) {
    return Add(PrimitiveType::Cylinder, p, {diameter, length * 0.5f, diameter}, c, {0, 0, 90});
  }

 private:
  engine::Transform* _root;
  bool _ghost;
};

constexpr Color kGunMetal{0.22f, 0.23f, 0.26f, 1};
constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1};
constexpr Color kWood{0.55f, 0.33f, 0.16f, 1};
constexpr Color kOlive{0.36f, 0.42f, 0.22f, 1};

Color Tier(int tier, Color a, Color b, Color c) { return tier <= 1 ? a : (tier == 2 ? b : c); }

void Pistol(Parts& p, int) {
  p.Box({0.02f, 0.17f, 0}, {0.26f, 0.07f, 0.06f}, kGunMetal);           // slide
  p.Tube({0.17f, 0.175f, 0}, 0.05f, 0.035f, kSteel);                     // muzzle
  p.Box({-0.07f, 0.08f, 0}, {0.07f, 0.14f, 0.055f}, kWood, {0, 0, 12});  // grip
  p.Box({0.0f, 0.11f, 0}, {0.05f, 0.02f, 0.04f}, kSteel);                // trigger guard
}

void Uzi(Parts& p, int) {
  p.Box({0.0f, 0.17f, 0}, {0.26f, 0.09f, 0.07f}, kGunMetal);             // body
  p.Tube({0.17f, 0.18f, 0}, 0.09f, 0.035f, kSteel);                      // barrel
  p.Box({0.0f, 0.06f, 0}, {0.055f, 0.17f, 0.05f}, kSteel);               // magazine in the grip
  p.Box({-0.16f, 0.19f, 0}, {0.09f, 0.03f, 0.03f}, kSteel);              // folding stock
  p.Box({-0.2f, 0.15f, 0}, {0.02f, 0.09f, 0.03f}, kSteel);
}

void Shotgun(Parts& p, int) {
  p.Tube({0.1f, 0.2f, 0}, 0.42f, 0.045f, kGunMetal);                     // barrel
  p.Tube({0.1f, 0.165f, 0}, 0.36f, 0.035f, kGunMetal);                   // magazine tube
  p.Box({0.13f, 0.165f, 0}, {0.12f, 0.06f, 0.065f}, kWood);              // pump
  p.Box({-0.14f, 0.18f, 0}, {0.1f, 0.07f, 0.06f}, kGunMetal);            // receiver
  p.Box({-0.27f, 0.15f, 0}, {0.17f, 0.08f, 0.055f}, kWood, {0, 0, 10});  // stock
}

void Rifle(Parts& p, int) {
  p.Box({-0.02f, 0.18f, 0}, {0.3f, 0.07f, 0.055f}, kOlive);              // body
  p.Tube({0.22f, 0.19f, 0}, 0.2f, 0.03f, kGunMetal);                     // barrel
  p.Tube({-0.02f, 0.245f, 0}, 0.14f, 0.04f, kGunMetal);                  // scope
  p.Box({0.04f, 0.1f, 0}, {0.05f, 0.12f, 0.045f}, kGunMetal, {0, 0, -18});  // curved magazine
  p.Box({-0.08f, 0.11f, 0}, {0.045f, 0.1f, 0.045f}, kGunMetal, {0, 0, 15});  // grip
  p.Box({-0.24f, 0.16f, 0}, {0.14f, 0.08f, 0.05f}, kOlive);              // stock
}

void Rpg(Parts& p, int) {
  p.Tube({0.0f, 0.2f, 0}, 0.5f, 0.08f, kOlive);                          // launch tube
  p.Add(PrimitiveType::Sphere, {0.3f, 0.2f, 0}, {0.13f, 0.1f, 0.1f}, {0.7f, 0.15f, 0.1f, 1});  // warhead
  p.Tube({0.24f, 0.2f, 0}, 0.06f, 0.06f, {0.45f, 0.1f, 0.08f, 1});
  p.Box({-0.02f, 0.11f, 0}, {0.04f, 0.11f, 0.04f}, kGunMetal, {0, 0, 10});  // grip
  p.Box({0.1f, 0.12f, 0}, {0.035f, 0.09f, 0.035f}, kGunMetal);           // front grip
  p.Box({0.02f, 0.26f, 0}, {0.05f, 0.04f, 0.02f}, kGunMetal);            // sight
}

void Armor(Parts& p, int tier) {
  Color c = Tier(tier, {0.36f, 0.42f, 0.24f, 1}, {0.22f, 0.32f, 0.5f, 1}, {0.12f, 0.12f, 0.14f, 1});
  Color trim = Tier(tier, {0.26f, 0.3f, 0.17f, 1}, {0.6f, 0.65f, 0.72f, 1}, {0.85f, 0.66f, 0.2f, 1});
  float s = 0.9f + 0.08f * static_cast<float>(tier);
  p.Box({0, 0.19f * s, 0}, Vector3{0.32f, 0.3f, 0.1f} * s, c);            // torso
  p.Box({-0.1f * s, 0.37f * s, 0}, Vector3{0.07f, 0.08f, 0.09f} * s, c);  // shoulder straps
  p.Box({0.1f * s, 0.37f * s, 0}, Vector3{0.07f, 0.08f, 0.09f} * s, c);
  p.Box({0, 0.1f * s, -0.055f * s}, Vector3{0.3f, 0.05f, 0.02f} * s, trim);  // belt
  p.Box({-0.07f * s, 0.22f * s, -0.055f * s}, Vector3{0.08f, 0.09f, 0.02f} * s, trim);  // pouches
  p.Box({0.07f * s, 0.22f * s, -0.055f * s}, Vector3{0.08f, 0.09f, 0.02f} * s, trim);
  if (tier >= 3) p.Box({0, 0.3f * s, -0.055f * s}, Vector3{0.12f, 0.05f, 0.02f} * s, trim);
}

void Helmet(Parts& p, int tier) {
  Color c = Tier(tier, {0.4f, 0.45f, 0.26f, 1}, {0.28f, 0.34f, 0.42f, 1}, {0.1f, 0.1f, 0.12f, 1});
  float s = 0.9f + 0.08f * static_cast<float>(tier);
  p.Add(PrimitiveType::Sphere, {0, 0.1f * s, 0}, Vector3{0.3f, 0.26f, 0.3f} * s, c);  // dome
  p.Add(PrimitiveType::Cylinder, {0, 0.07f * s, 0}, Vector3{0.34f, 0.015f, 0.34f} * s, c);  // brim
  if (tier >= 2) p.Box({0, 0.13f * s, -0.14f * s}, Vector3{0.2f, 0.05f, 0.03f} * s, {0.15f, 0.15f, 0.17f, 1});  // visor band
  if (tier >= 3) p.Box({0, 0.24f * s, -0.08f * s}, Vector3{0.05f, 0.04f, 0.05f} * s, {0.85f, 0.66f, 0.2f, 1});  // lamp
}

void MedKit(Parts& p, int tier) {
  float s = 0.85f + 0.1f * static_cast<float>(tier);
  Color box = Tier(tier, {0.94f, 0.94f, 0.92f, 1}, {0.94f, 0.94f, 0.92f, 1}, {0.9f, 0.82f, 0.3f, 1});
  Color cross{0.85f, 0.1f, 0.1f, 1};
  p.Box({0, 0.11f * s, 0}, Vector3{0.3f, 0.2f, 0.12f} * s, box);
  p.Box({0, 0.11f * s, -0.062f * s}, Vector3{0.14f, 0.04f, 0.01f} * s, cross);
  p.Box({0, 0.11f * s, -0.062f * s}, Vector3{0.04f, 0.14f, 0.01f} * s, cross);
  p.Box({0, 0.23f * s, 0}, Vector3{0.1f, 0.03f, 0.04f} * s, {0.3f, 0.3f, 0.32f, 1});  // handle
  if (tier >= 2) p.Box({0, 0.02f * s, -0.062f * s}, Vector3{0.3f, 0.02f, 0.01f} * s, cross);
}

void Bullet(Parts& p, int) {
  p.Add(PrimitiveType::Sphere, {}, {0.05f, 0.05f, 0.12f}, {1.0f, 0.85f, 0.3f, 1});
}

const std::map<std::string, std::function<void(Parts&, int)>, std::less<>>& Models() {
  static const std::map<std::string, std::function<void(Parts&, int)>, std::less<>> models = {
      {"pistol", Pistol}, {"uzi", Uzi},       {"shotgun", Shotgun}, {"rifle", Rifle}, {"rpg", Rpg},
      {"armor", Armor},   {"helmet", Helmet}, {"medkit", MedKit},   {"bullet", Bullet},
  };
  return models;
}

}  // namespace

bool ItemModels::Has(std::string_view model) { return Models().count(model) > 0; }

std::string ItemModels::NamesList() {
  std::string out;
  for (const auto& [name, build] : Models()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

engine::GameObject* ItemModels::Build(std::string_view model, int tier, engine::Transform* parent, bool ghost) {
  engine::GameObject* root = engine::GameObject::Create(std::string(model) + (ghost ? " ghost" : " model"), parent);
  auto it = Models().find(model);
  if (it == Models().end()) return root;
  Parts parts(root->transform(), ghost);
  it->second(parts, tier);
  // Guns are long and thin: a little larger, so that they read as well as the gear beside them.
  static const std::string_view guns[] = {"pistol", "uzi", "shotgun", "rifle", "rpg"};
  for (std::string_view g : guns)
    if (g == model) root->transform()->SetLocalScale(engine::Vector3::one() * 1.3f);
  return root;
}

}  // namespace game
