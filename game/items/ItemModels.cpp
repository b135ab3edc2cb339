/*
 * Builds the item models and level badges out of coloured primitives. Build looks a name up in the
 * Models table, runs that model's function to add parts under a new root, then measures the
 * result, scales it and sets it on its base. The model functions can therefore place parts in
 * whatever local coordinates suit them, as long as the parts fit each other. BuildBadge works
 * separately and takes its disc colour from LevelColour.
 */
#include "game/items/ItemModels.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

// Builds one model's parts under a root.
class Parts {
 public:
  // Keeps a bare pointer to the root, so it must not outlive it; Build uses one as a local. The
  // unnamed namespace keeps this class apart from the data holder of the same name in
  // game/features/Parts.h.
  Parts(engine::Transform* root, bool ghost) : _root(root), _ghost(ghost) {}

  // Makes one primitive with a material of its own, so that tinting or fading one part leaves the
  // others alone.
  engine::GameObject* Add(PrimitiveType type, Vector3 position, Vector3 scale, Color color, Vector3 euler = {}) {
    engine::GameObject* go = engine::CreatePrimitive(type, {}, _root);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    auto* r = go->GetComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Standard");
    // A ghost is see-through: blended by its alpha, drawn in the transparent queue, writing no
    // depth and casting no shadow. The alpha goes into the local colour, so this block has to run
    // before SetColor.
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
    // The cylinder primitive is two units tall along y, hence half the length as its y scale: 0.42
    // long gives 0.21. Turning it 90 degrees about z lays it along x.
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

// Tiers below 1 take the first colour and tiers above 3 the last.
Color Tier(int tier, Color a, Color b, Color c) { return tier <= 1 ? a : (tier == 2 ? b : c); }

// The guns look the same at each tier; the unnamed int is there only to match the signature the
// Models table stores. Their barrels point along +x.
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

// Neighbouring parts overlap on purpose so that no gap shows: the barrel starts at x = -0.11,
// inside the receiver, which ends at -0.09.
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
  // The warhead begins at x = 0.235, just inside the tube's end at 0.25; the darker ring below
  // covers the joint.
  p.Add(PrimitiveType::Sphere, {0.3f, 0.2f, 0}, {0.13f, 0.1f, 0.1f}, {0.7f, 0.15f, 0.1f, 1});  // warhead
  p.Tube({0.24f, 0.2f, 0}, 0.06f, 0.06f, {0.45f, 0.1f, 0.08f, 1});
  p.Box({-0.02f, 0.11f, 0}, {0.04f, 0.11f, 0.04f}, kGunMetal, {0, 0, 10});  // grip
  p.Box({0.1f, 0.12f, 0}, {0.035f, 0.09f, 0.035f}, kGunMetal);           // front grip
  p.Box({0.02f, 0.26f, 0}, {0.05f, 0.04f, 0.02f}, kGunMetal);            // sight
}

// Protective gear and kits change shape with their tier, not only colour: each tier adds
// parts the one below lacks, so three tiers side by side read apart at a glance.
void Armor(Parts& p, int tier) {
  const Color c = Tier(tier, {0.4f, 0.47f, 0.26f, 1}, {0.26f, 0.4f, 0.62f, 1}, {0.13f, 0.13f, 0.16f, 1});
  const Color trim = Tier(tier, {0.28f, 0.32f, 0.18f, 1}, {0.7f, 0.76f, 0.84f, 1}, {0.95f, 0.74f, 0.22f, 1});
  // Gives 0.98, 1.06 and 1.14 for tiers 1 to 3. Positions are multiplied by s as well as sizes;
  // scaling the sizes alone would pull the parts apart or push them into each other.
  const float s = 0.9f + 0.08f * static_cast<float>(tier);
  p.Box({0, 0.19f * s, 0}, Vector3{0.32f, 0.3f, 0.1f} * s, c);            // torso
  p.Box({-0.1f * s, 0.37f * s, 0}, Vector3{0.07f, 0.08f, 0.09f} * s, c);  // shoulder straps
  p.Box({0.1f * s, 0.37f * s, 0}, Vector3{0.07f, 0.08f, 0.09f} * s, c);
  // Negative z is the front of the gear, so belt, pouches and plates sit there.
  p.Box({0, 0.1f * s, -0.055f * s}, Vector3{0.3f, 0.05f, 0.02f} * s, trim);  // belt
  // Only a tier of exactly 1 gets the vest, so callers should pass tiers from 1 up.
  if (tier == 1) {
    // A soft vest: two pouches.
    p.Box({-0.07f * s, 0.22f * s, -0.055f * s}, Vector3{0.08f, 0.09f, 0.02f} * s, trim);
    p.Box({0.07f * s, 0.22f * s, -0.055f * s}, Vector3{0.08f, 0.09f, 0.02f} * s, trim);
    return;
  }
  // Plate carriers: a chest plate and shoulder guards.
  p.Box({0, 0.23f * s, -0.06f * s}, Vector3{0.22f, 0.16f, 0.025f} * s, trim);
  // The two guards mirror each other: both the x offset and the tilt change sign.
  p.Box({-0.2f * s, 0.33f * s, 0}, Vector3{0.08f, 0.1f, 0.11f} * s, c, {0, 0, 20});
  p.Box({0.2f * s, 0.33f * s, 0}, Vector3{0.08f, 0.1f, 0.11f} * s, c, {0, 0, -20});
  if (tier >= 3) {
    // Heavy armour: a collar, gold-edged guards and a groin flap.
    p.Box({0, 0.37f * s, -0.01f * s}, Vector3{0.16f, 0.05f, 0.12f} * s, trim);
    p.Box({-0.2f * s, 0.28f * s, -0.05f * s}, Vector3{0.08f, 0.025f, 0.02f} * s, trim, {0, 0, 20});
    p.Box({0.2f * s, 0.28f * s, -0.05f * s}, Vector3{0.08f, 0.025f, 0.02f} * s, trim, {0, 0, -20});
    // The flap's lower edge is at -0.03 * s, about -0.034 at tier 3, below the root's origin.
    // Build lifts the whole model by its lowest point, so the flap does not sink into the ground.
    p.Box({0, 0.02f * s, -0.03f * s}, Vector3{0.14f, 0.1f, 0.04f} * s, c);
  }
}

void Helmet(Parts& p, int tier) {
  const Color c = Tier(tier, {0.42f, 0.48f, 0.27f, 1}, {0.3f, 0.42f, 0.6f, 1}, {0.12f, 0.12f, 0.15f, 1});
  const Color gold{0.95f, 0.74f, 0.22f, 1};
  const float s = 0.9f + 0.08f * static_cast<float>(tier);
  p.Add(PrimitiveType::Sphere, {0, 0.1f * s, 0}, Vector3{0.3f, 0.26f, 0.3f} * s, c);  // dome
  // This cylinder is not turned, so it lies flat: a y scale of 0.015 makes a brim 0.03 thick
  // before s.
  p.Add(PrimitiveType::Cylinder, {0, 0.07f * s, 0}, Vector3{0.34f, 0.015f, 0.34f} * s, c);  // brim
  if (tier == 1) {
    p.Box({0, 0.15f * s, -0.13f * s}, Vector3{0.16f, 0.025f, 0.03f} * s, {0.3f, 0.34f, 0.2f, 1});  // strap band
    return;
  }
  // A visor and ear guards.
  p.Box({0, 0.12f * s, -0.15f * s}, Vector3{0.24f, 0.07f, 0.03f} * s, {0.1f, 0.12f, 0.18f, 1});
  p.Box({-0.16f * s, 0.05f * s, 0}, Vector3{0.04f, 0.12f, 0.14f} * s, c);
  p.Box({0.16f * s, 0.05f * s, 0}, Vector3{0.04f, 0.12f, 0.14f} * s, c);
  // At the band's height the dome is about 0.277 across, so a band of 0.29 stands out slightly all
  // round instead of vanishing inside it. Keep that margin when resizing either one.
  if (tier >= 3) {
    // A gold band round the dome, a face guard and a lamp.
    p.Add(PrimitiveType::Cylinder, {0, 0.15f * s, 0}, Vector3{0.29f, 0.012f, 0.29f} * s, gold);
    p.Box({0, 0.02f * s, -0.15f * s}, Vector3{0.2f, 0.05f, 0.03f} * s, gold);
    p.Add(PrimitiveType::Sphere, {0, 0.19f * s, -0.13f * s}, Vector3{0.05f, 0.05f, 0.04f} * s, {1.0f, 0.95f, 0.6f, 1});
  }
}

void MedKit(Parts& p, int tier) {
  // Kits grow faster than armor and helmets: 0.95, 1.05 and 1.15 for tiers 1 to 3.
  const float s = 0.85f + 0.1f * static_cast<float>(tier);
  const Color red{0.85f, 0.1f, 0.1f, 1};
  const Color white{0.95f, 0.95f, 0.93f, 1};
  if (tier == 1) {
    // A soft pouch: rounded, small, a red cross.
    p.Add(PrimitiveType::Sphere, {0, 0.1f * s, 0}, Vector3{0.28f, 0.2f, 0.12f} * s, white);
    p.Box({0, 0.1f * s, -0.06f * s}, Vector3{0.12f, 0.035f, 0.01f} * s, red);
    p.Box({0, 0.1f * s, -0.06f * s}, Vector3{0.035f, 0.12f, 0.01f} * s, red);
    return;
  }
  // Boxes with a handle: white with a red band (2), a red case with a white cross and gold
  // latches (3).
  const Color box = tier == 2 ? white : Color{0.8f, 0.12f, 0.12f, 1};
  const Color cross = tier == 2 ? red : white;
  p.Box({0, 0.11f * s, 0}, Vector3{0.3f, 0.2f, 0.12f} * s, box);
  // The case's front face is at z = -0.06 and the cross reaches -0.067, both before s. It stands
  // 0.007 proud, so the two surfaces do not flicker against each other.
  p.Box({0, 0.11f * s, -0.062f * s}, Vector3{0.14f, 0.04f, 0.01f} * s, cross);
  p.Box({0, 0.11f * s, -0.062f * s}, Vector3{0.04f, 0.14f, 0.01f} * s, cross);
  p.Box({0, 0.23f * s, 0}, Vector3{0.1f, 0.03f, 0.04f} * s, {0.3f, 0.3f, 0.32f, 1});  // handle
  if (tier == 2) {
    p.Box({0, 0.02f * s, -0.062f * s}, Vector3{0.3f, 0.02f, 0.01f} * s, red);
  } else {
    // One latch on each side of the handle, raised from the front face in the same way as the
    // cross.
    p.Box({-0.12f * s, 0.2f * s, -0.062f * s}, Vector3{0.04f, 0.03f, 0.012f} * s, {0.95f, 0.74f, 0.22f, 1});
    p.Box({0.12f * s, 0.2f * s, -0.062f * s}, Vector3{0.04f, 0.03f, 0.012f} * s, {0.95f, 0.74f, 0.22f, 1});
  }
}

void Bullet(Parts& p, int) {
  // Long along z, unlike the guns, which lie along x.
  p.Add(PrimitiveType::Sphere, {}, {0.05f, 0.05f, 0.12f}, {1.0f, 0.85f, 0.3f, 1});
}

// The one table behind Has, NamesList and Build; a new model needs an entry here, and a new gun
// also a place in Build's guns list. std::less<> lets a string_view be looked up without making a
// std::string. The table is built on the first call.
const std::map<std::string, std::function<void(Parts&, int)>, std::less<>>& Models() {
  static const std::map<std::string, std::function<void(Parts&, int)>, std::less<>> models = {
      {"pistol", Pistol}, {"uzi", Uzi},       {"shotgun", Shotgun}, {"rifle", Rifle}, {"rpg", Rpg},
      {"armor", Armor},   {"helmet", Helmet}, {"medkit", MedKit},   {"bullet", Bullet},
  };
  return models;
}

}  // namespace

bool ItemModels::Has(std::string_view model) { return Models().count(model) > 0; }

// The map is sorted, so the names come out alphabetically: "armor, bullet, helmet, ...".
std::string ItemModels::NamesList() {
  std::string out;
  for (const auto& [name, build] : Models()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// The box round the root's direct children, in the root's own space: the root's position and scale
// play no part. Children without a renderer or mesh are skipped, and with nothing to measure the
// default box is returned.
engine::Bounds ItemModels::LocalBounds(engine::Transform* root) {
  bool any = false;
  engine::Bounds out;
  for (int i = 0; i < root->childCount(); ++i) {
    engine::Transform* part = root->GetChild(i);
    auto* r = part->gameObject()->GetComponent<engine::MeshRenderer>();
    if (!r || !r->mesh()) continue;
    engine::Bounds b = engine::TransformBounds(
        r->mesh()->bounds(), engine::Matrix4x4::TRS(part->localPosition(), part->localRotation(), part->localScale()));
    // The first box is copied, not merged, so that the default value of out does not become part
    // of the result.
    if (!any) {
      out = b;
      any = true;
    } else {
      out.Encapsulate(b.min());
      out.Encapsulate(b.max());
    }
  }
  return out;
}

// An unknown name still gives a named root, only without parts, so callers that need to tell the
// difference should ask Has first.
engine::GameObject* ItemModels::Build(std::string_view model, int tier, engine::Transform* parent, bool ghost,
                                      float width) {
  engine::GameObject* root = engine::GameObject::Create(std::string(model) + (ghost ? " ghost" : " model"), parent);
  auto it = Models().find(model);
  if (it == Models().end()) return root;
  Parts parts(root->transform(), ghost);
  it->second(parts, tier);
  // Guns are long and thin: a little larger, so that they read as well as the gear beside
  // them, but never wider than a cell's footprint; a long gun is centred on its cell.
  static const std::string_view guns[] = {"pistol", "uzi", "shotgun", "rifle", "rpg"};
  bool gun = false;
  for (std::string_view g : guns) gun = gun || g == model;
  const engine::Bounds b = LocalBounds(root->transform());
  const float across = std::max(b.size().x, b.size().z);
  // A positive width fits the wider of x and z to it: a model 0.4 across with width 0.8 gets scale
  // 2. Otherwise guns get 1.3 and the rest 1. A model with no extent skips the division.
  float scale = width > 0.0f && across > 0.0f ? width / across : (gun ? 1.3f : 1.0f);
  // The limit applies to a requested width too, so the result can be narrower than asked for.
  if (across * scale > kFootprint) scale = kFootprint / across;
  // The shift uses the unscaled units that LocalBounds measured, matching the parts' local
  // positions. Afterwards the root's origin is the middle of the model's base.
  for (int i = 0; i < root->transform()->childCount(); ++i) {
    engine::Transform* part = root->transform()->GetChild(i);
    // Centred across the footprint (x and z), standing on its base.
    part->SetLocalPosition(part->localPosition() - engine::Vector3{b.center.x, b.min().y, b.center.z});
  }
  // Scaling the root scales sizes and offsets together about that origin, so the model stays
  // centred and on the ground.
  root->transform()->SetLocalScale(engine::Vector3::one() * scale);
  return root;
}

engine::Color ItemModels::LevelColour(int level) {
  static const engine::Color colours[] = {
      {0.5f, 0.54f, 0.6f, 1}, {0.36f, 0.76f, 0.36f, 1}, {0.3f, 0.56f, 0.96f, 1},
      {0.72f, 0.4f, 0.92f, 1},  {1.0f, 0.62f, 0.16f, 1},
  };
  const int n = static_cast<int>(std::size(colours));
  // Levels count from 0 and are clamped: level 7 gets the fifth colour, level -1 the first.
  return colours[std::clamp(level, 0, n - 1)];
}

// The level counts from 0 while the name and the pips count from 1, so level 0 is called "Level 1"
// and shows one pip.
engine::GameObject* ItemModels::BuildBadge(int level, float cell, engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("Level " + std::to_string(level + 1), parent);
  auto add = [root](PrimitiveType type, Vector3 position, Vector3 scale, Color colour) {
    engine::GameObject* go = engine::CreatePrimitive(type, {}, root->transform());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->GetComponent<engine::MeshRenderer>();
    r->material()->SetColor(colour);
    r->shadowCastingMode = engine::ShadowCastingMode::Off;
  };
  // A disc in the level's colour under the model...
  const float disc = kBadgeDisc * cell;
  // Centred at y = 0.004 with half that height on either side, the disc rests on the ground and
  // its top is at 0.008.
  add(PrimitiveType::Cylinder, {0, 0.004f, 0}, {disc, 0.004f, disc}, LevelColour(level));
  // ...and one pip per level along its front edge, toward the player: a dark rim and a light
  // face, large enough to count on a phone.
  const int pips = level + 1;
  // Sizes are fractions of a cell. With a gap of 0.16 and rims of 0.13, neighbouring pips stay
  // 0.03 cells apart; five pips take up 0.77 cells. Unlike the colour, the number of pips has no
  // upper limit.
  const float gap = 0.16f * cell, rim = 0.13f * cell, face = 0.085f * cell, z = -0.33f * cell;
  for (int i = 0; i < pips; ++i) {
    // Centres the row on x = 0: two pips sit at -0.08 and 0.08 cells, three at -0.16, 0 and 0.16.
    const float x = (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * gap;
    add(PrimitiveType::Cylinder, {x, 0.012f, z}, {rim, 0.008f, rim}, {0.1f, 0.1f, 0.13f, 1});
    // The face's top is at y = 0.024 and the rim's at 0.020, so the light face shows above the
    // dark rim.
    add(PrimitiveType::Cylinder, {x, 0.016f, z}, {face, 0.008f, face}, {1.0f, 0.95f, 0.75f, 1});
  }
  return root;
}

}  // namespace game
