/*
 * Turns an ItemDef into a game object: a root carrying the model as a child, a box and kinematic
 * body, and the item component that matches its class. Weapons also get a muzzle with a flash, a
 * sound and a bullet template, and a launcher gets a rocket with its explosion. Gear and kits get
 * a burst effect to show when put on. BuildItem hands the object back still inactive, so
 * activating it is left to the caller.
 */
#include "game/items/ItemTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/items/Armor.h"
#include "game/combat/items/Launchable.h"
#include "game/combat/items/Weapon.h"
#include "game/items/ItemDef.h"
#include "game/items/ItemModels.h"

namespace game {
namespace {

using engine::Vector3;

// Every item falls when dropped: a kinematic body while it is held, a box around its model.
void AddBody(engine::GameObject* go, Vector3 size, Vector3 center) {
  go->AddComponentWith<engine::BoxCollider>([&](engine::BoxCollider& c) {
    c.SetSize(size);
    c.SetCenter(center);
  });
  go->AddComponentWith<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetIsKinematic(true); });
}

// The capacity given here is the number of shots a new weapon holds; Weapon's start hook then
// remembers it as the maximum, so it has to be set before that hook runs.
template <class W>
W* AddWeapon(engine::GameObject* go, const ItemDef& def) {
  return go->AddComponentWith<W>([&](W& w) {
    w.ItemType = def.type;
    w.SetShootDelay(def.shootDelay);
    w.pos = def.pos;
    w.rot = def.rot;
    w.HandSetup = def.handSetup;
    w.SetCapacity(def.capacity);
    w.SetDamage(def.damage);
  });
}

}  // namespace

engine::ParticleSystem* ItemTemplates::AddSparks(engine::GameObject* go, engine::Color color, int count, float speed, float size) {
  return go->AddComponentWith<engine::ParticleSystem>([&](engine::ParticleSystem& ps) {
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.6f;
    // The whole burst leaves at time zero, once per play since looping is off. Speeds and sizes
    // spread below the given values: speed 2 gives 1 to 2, size 0.06 gives 0.036 to 0.06.
    ps.bursts = {{0.0f, count}};
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.05f;
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startLifetime = {0.35f, 0.7f};
    ps.startSize = {size * 0.6f, size};
    ps.startColor = color;
    ps.startColor2 = engine::Color::white();
    ps.gravityModifier = 0.25f;
    ps.sizeOverLifetimeEnd = 0.2f;
    ps.colorOverLifetime = engine::Gradient::Between(engine::Color::white(), engine::Color(1, 1, 1, 0));
    ps.shadowCastingMode = engine::ShadowCastingMode::Off;
  });
}

engine::ObjectTemplate ItemTemplates::Sparks(std::string name, engine::Color color, int count, float speed, float size) {
  engine::ObjectTemplate t;
  t.name = name;
  t.build = [=](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    engine::ParticleSystem* ps = AddSparks(go, color, count, speed, size);
    // Set after AddSparks, which turns playOnAwake off: this effect starts by itself and removes
    // its object when it ends, whereas the muzzle flash and the rocket's blast wait to be played.
    ps->playOnAwake = true;
    ps->stopAction = engine::ParticleSystemStopAction::Destroy;
    return go;
  };
  return t;
}

engine::GameObject* ItemTemplates::BuildItem(const ItemDef& def, engine::Transform* parent, float width) {
  engine::GameObject* go = engine::GameObject::Create(def.name, parent);
  // Inactive while it is put together, since references such as the muzzle and the sound are
  // filled in only after the weapon component exists.
  go->SetActive(false);
  engine::GameObject* model = ItemModels::Build(def.model, def.tier, go->transform(), false, width);
  if (!def.IsWeapon()) {
    // The item's start turns it to (0, 90, 90) in the world (how gear lies on the board); the
    // model turns back so that it faces the player.
    model->transform()->SetLocalRotation(engine::Quaternion::Inverse(engine::Quaternion::Euler(0.0f, 90.0f, 90.0f)));
  }

  if (def.IsWeapon()) {
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", go->transform());
    // At the front end of the fitted model, at the barrel's height.
    const float fitted = model->transform()->localScale().x;
    // The bounds are in the model's own space, before its scale, so both offsets are multiplied by
    // it: a front end at 0.4 with scale 0.5 puts the muzzle at x 0.2.
    const engine::Bounds b = ItemModels::LocalBounds(model->transform());
    muzzle->transform()->SetLocalPosition({b.max().x * fitted, 0.19f * fitted, 0.0f});
    muzzle->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    engine::ParticleSystem* flash = AddSparks(muzzle, {1.0f, 0.8f, 0.3f, 1.0f}, 12, 2.0f, 0.06f);
    flash->duration = 0.15f;
    flash->shape = engine::ParticleShape::Cone;
    // A launcher's one shot is its rocket leaving, not a gunshot.
    const char* fired = def.itemClass == ItemClass::RPG ? "rocket" : "shot";
    auto* source = go->AddComponentWith<engine::AudioSource>([fired](engine::AudioSource& s) { s.SetClip(fired); });
    // The box sits on the root, so a model fitted to a width does not resize it; it spans heights
    // 0.06 to 0.26.
    AddBody(go, {0.55f, 0.2f, 0.08f}, {0.0f, 0.16f, 0.0f});
    Weapon* w = nullptr;
    // IsWeapon goes by enum order, everything up to RPG, so only RPG reaches the default. A new
    // class placed before RPG needs its own case, or it is built as a launcher.
    switch (def.itemClass) {
      case ItemClass::Pistol: w = AddWeapon<Pistol>(go, def); break;
      case ItemClass::UZI: w = AddWeapon<UZI>(go, def); break;
      case ItemClass::ShortGun: w = AddWeapon<ShortGun>(go, def); break;
      case ItemClass::Rifle: w = AddWeapon<Rifle>(go, def); break;
      default: w = AddWeapon<RPG>(go, def); break;
    }
    w->source.Reset(source);
    w->_rigidbody.Reset(go->GetComponent<engine::Rigidbody>());
    w->SetMuzzle(muzzle->transform());
    w->SetSystem(flash);
    engine::ObjectTemplate bullet;
    bullet.name = "Bullet";
    bullet.build = [](engine::Scene& scene, engine::Transform* p) {
      engine::GameObject* b = scene.CreateGameObject("Bullet", p);
      ItemModels::Build("bullet", 1, b->transform());
      return b;
    };
    w->SetBullet(bullet);
    if (auto* rpg = dynamic_cast<RPG*>(w)) {
      engine::GameObject* rocket = engine::GameObject::Create("Rocket", go->transform());
      rocket->transform()->SetLocalPosition({0.3f, 0.2f, 0.0f});
      // The effect and its sound share a child object of the rocket, because Launchable::Explode
      // detaches that object and then destroys the rocket.
      engine::GameObject* boom = engine::GameObject::Create("Explosion", rocket->transform());
      engine::ParticleSystem* blast = AddSparks(boom, {1.0f, 0.45f, 0.1f, 1.0f}, 60, 6.0f, 0.35f);
      auto* bang = boom->AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.SetClip("explosion"); });
      auto* launchable = rocket->AddComponent<Launchable>();
      launchable->system.Reset(blast);
      launchable->sound.Reset(bang);
      rpg->launchabe.Reset(launchable);
    }
  } else if (def.itemClass == ItemClass::MedKit) {
    go->AddComponentWith<MedKit>([&](MedKit& k) {
      k.ItemType = def.type;
      k.SetShootDelay(def.shootDelay);
      k.pos = def.pos;
      k.rot = def.rot;
      k.damage = def.heal;
      k.psPrefab = Sparks("Heal", {0.3f, 1.0f, 0.4f, 1.0f}, 20, 1.5f, 0.08f);
    });
    AddBody(go, {0.3f, 0.3f, 0.3f}, {});
  } else {
    auto configure = [&](Armor& a) {
      a.ItemType = def.type;
      a.SetShootDelay(def.shootDelay);
      a.pos = def.pos;
      a.rot = def.rot;
      a.resistance = def.resistance;
      // The starting strength, separate from MaxCapacity(), which is worked out from resistance:
      // 0.25 reports 25 whatever is stored here.
      a.SetMaxCapacity(def.maxCapacity);
      a.psPrefab = Sparks("Gear on", {0.5f, 0.7f, 1.0f, 1.0f}, 20, 1.5f, 0.08f);
    };
    if (def.itemClass == ItemClass::Helmet) {
      go->AddComponentWith<Helmet>(configure);
    } else {
      go->AddComponentWith<Armor>(configure);
    }
    AddBody(go, {0.3f, 0.3f, 0.3f}, {});
  }
  // Done last so that the muzzle, rocket and explosion children are covered too.
  go->SetLayerRecursively(kItemLayer);
  return go;
}

}  // namespace game
