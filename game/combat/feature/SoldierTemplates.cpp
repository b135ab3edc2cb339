/*
 * Makes the templates that soldiers and enemy bars are built from. Soldier gathers what it needs
 * from the data once and returns a template whose build function assembles a whole soldier: model,
 * hand, rig, health, detector and voice first, then an Enemy or a Defender that refers to them.
 * That order matters, as later components are handed pointers to earlier ones. A defender also
 * gets a panel in the world, while the enemies' bars come from a separate template.
 */
#include "game/combat/feature/SoldierTemplates.h"

#include <algorithm>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/RigBuilder.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "game/combat/Defender.h"
#include "game/combat/Detector.h"
#include "game/combat/Enemy.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/RigController.h"
#include "game/combat/UIInfo.h"
#include "game/models/SoldierGear.h"
#include "game/models/SoldierModel.h"
#include "game/combat/feature/CombatData.h"
#include "game/features/GameData.h"
#include "game/items/ItemDef.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// Runs from red at 0 through yellow at 0.5 to green at 1, opaque throughout. The defender's panel
// and the enemies' bars both use it, so they colour alike.
engine::Gradient BarGradient() {
  return engine::Gradient({{Color::Hex(0xD93B30), 0.0f}, {Color::Hex(0xF2C14E), 0.5f}, {Color::Hex(0x58C25A), 1.0f}},
                          {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

// Gear levels from the items: resistance by tier, for one kind.
std::map<int, float> GearLevels(const GameData& data, ItemType kind) {
  // The map puts tiers in ascending order, whatever the order of the items: 3, 1, 2 comes out as
  // 1, 2, 3. Of two items of one kind and tier, the one visited last sets the resistance.
  std::map<int, float> levels;
  for (const auto& [name, item] : data.parts.Get<ItemCatalog>().items)
    if (item.type == kind) levels[item.tier] = item.resistance;
  return levels;
}

// The defender's panel: a world canvas beside it, lying flat (PlayerUi keeps it so). Defenders
// may stand one unit apart, so the panel is at most that wide, and the camera sees it at a slant
// that squashes its height: the four numbers go in one column, in bold with a shadow, as large
// as the width allows, and the panel is made deeper instead (it still ends short of the board).
// A little narrower than that unit, so neighbouring panels keep a gap.
PlayerUi* BuildPanel(engine::GameObject* root, HealthController& health) {
  constexpr float kWidth = 284.0f, kHeight = 330.0f, kFont = 66.0f;
  engine::GameObject* go = engine::GameObject::CreateWith<ui::RectTransform>("Panel", root->transform());
  go->AddComponentWith<ui::Canvas>([](ui::Canvas& c) { c.SetRenderMode(ui::RenderMode::WorldSpace); });
  auto* rect = go->transformAs<ui::RectTransform>();
  rect->SetSizeDelta({kWidth, kHeight});
  // At this scale the panel is 284 * 0.0032 = 0.91 units wide, under the one unit between
  // defenders, and 330 * 0.0032 = 1.06 deep.
  rect->SetLocalScale(Vector3::one() * 0.0032f);
  ui::Image* back = ui::UIFactory::CreateImage("Back", rect, {0, 0}, {kWidth, kHeight}, {0.06f, 0.07f, 0.11f, 0.86f},
                                               ui::Sprites::Get(ui::Sprites::kRounded));
  back->SetType(ui::Image::Type::Sliced);
  back->SetRaycastTarget(false);
  // Measured from the panel's centre: 165 - 32 = 133. The bar is 8 smaller than its backing both
  // ways, leaving a rim of 4.
  const float barY = kHeight / 2 - 32;
  ui::Image* barBack = ui::UIFactory::CreateImage("Bar Back", rect, {0, barY}, {kWidth - 24, 38}, {0, 0, 0, 0.75f});
  barBack->SetRaycastTarget(false);
  ui::Image* bar = ui::UIFactory::CreateImage("Bar", rect, {0, barY}, {kWidth - 32, 30}, Color::white());
  bar->SetType(ui::Image::Type::Filled);
  bar->SetFillMethod(ui::Image::FillMethod::Horizontal);
  bar->SetFillOrigin(ui::Image::Left);
  bar->SetRaycastTarget(false);
  // Two lines each (ammunition and hit points, then resistance and damage), one under the other.
  const float lines = kHeight - 76;
  // `top` is the upper edge of a text block, while the label is placed by its centre. A block is
  // half of `lines` high, hence the quarter taken off.
  auto info = [&](const char* name, float top) {
    ui::RichTextLabel* l = ui::UIFactory::CreateLabel(name, rect, {6, top - lines / 4}, {kWidth - 28, lines / 2}, "",
                                                      kFont, ui::TextAnchor::MiddleLeft);
    l->SetFontStyle(ui::FontStyle::Bold);
    // Digits and icons have no descenders: the lines can sit closer than the font's own gap.
    l->SetLineSpacing(0.86f);
    l->SetShadowColor({0.0f, 0.0f, 0.0f, 0.9f});
    l->SetShadowOffset({3.0f, -3.0f});
    l->SetRaycastTarget(false);
    return l;
  };
  // `lines` is 330 - 76 = 254, so a block is 127 high. Info1 runs from 105 down to -22 and Info2
  // from there to -149, which leaves 16 above the panel's lower edge at -165.
  const float top = kHeight / 2 - 60;
  ui::RichTextLabel* info1 = info("Info1", top);
  ui::RichTextLabel* info2 = info("Info2", top - lines / 2);
  health.offsetedData.Reset(rect);
  return go->AddComponentWith<PlayerUi>([&](PlayerUi& p) {
    p.hpBar.Reset(bar);
    p.info1.Reset(info1);
    p.info2.Reset(info2);
    p.gradient = BarGradient();
  });
}

}  // namespace

void SoldierTemplates::RegisterLayers() {
  engine::LayerMask::SetLayerName(kDefenderLayer, "Defenders");
  engine::LayerMask::SetLayerName(kEnemyLayer, "Enemies");
  engine::LayerMask::SetLayerName(kCoverLayer, "Cover");
}

engine::ObjectTemplate SoldierTemplates::Soldier(const SoldierDef& def, const GameData& data) {
  std::vector<LeftHandSetUp> poses;
  // The list's order is kept, because a pose is picked by its index: a weapon's merge level or its
  // handSetup.
  for (const HandPoseDef& h : data.parts.Get<SoldierCatalog>().handPoses)
    poses.push_back({h.target, h.targetRotation, h.hint, h.rTarget, h.rTargetRotation, h.rHint});
  const std::map<int, float> vests = GearLevels(data, ItemType::Armor);
  const std::map<int, float> helmets = GearLevels(data, ItemType::Helmet);
  engine::ObjectTemplate t;
  t.name = def.name;
  // What comes from the data is captured by value, so the template can build soldiers without the
  // GameData or the SoldierDef still being there.
  t.build = [def, poses, vests, helmets](engine::Scene& scene, engine::Transform* parent) {
    engine::ConstructionScope building(scene);
    SoldierModelOptions options;
    options.side = def.enemy ? SoldierSide::Enemy : SoldierSide::Defender;
    options.name = def.name;
    options.bodyLayer = def.enemy ? kEnemyLayer : kDefenderLayer;
    engine::GameObject* root = BuildSoldierModel(scene, parent, options);
    SoldierBody& body = *root->GetComponent<SoldierBody>();

    auto* hand = body.itemHolder->gameObject()->AddComponentWith<Hand>(
        [&](Hand& h) { h.mainParent.Reset(body.Bone(SoldierBone::Chest)); });
    auto* rig = root->AddComponentWith<RigController>([&](RigController& r) {
      r.Rig = body.rig;
      for (const auto& a : body.aimConstraints) r.rig.emplace_back(a.get());
      r.firstHandConstraint = body.firstHandConstraint;
      r.secondHandConstraint = body.secondHandConstraint;
      r.LeftHandSetUp = poses;
      r.SHandTarget = body.secondHandTarget;
      r.ShandHint = body.secondHandHint;
      r.FhandTarget = body.firstHandTarget;
      r.FhandHint = body.firstHandHint;
      r.target = body.aimTarget;
    });
    auto* health = root->AddComponentWith<HealthController>([&](HealthController& h) {
      h.maxHp1 = def.maxHp;
      h.shotPosition = body.shotPosition;
      // Gear is built for each tier up front, not just for one in use: 3 vest and 2 helmet tiers
      // give 5 entries, in ascending tier within a kind, each paired with its resistance.
      for (const auto& [tier, resistance] : vests) h.armors.push_back({{BuildVest(body, tier)}, resistance});
      for (const auto& [tier, resistance] : helmets) h.helmets.push_back({{BuildHelmet(body, tier)}, resistance});
    });
    engine::GameObject* eyes = engine::GameObject::Create("Detector", body.Bone(SoldierBone::Chest));
    eyes->transform()->SetLocalPosition({0, 0.16f, 0.05f});
    const int otherSide = def.enemy ? kDefenderLayer : kEnemyLayer;
    auto* detector = eyes->AddComponentWith<Detector>([&](Detector& d) {
      // Takes in the other side and cover but not the soldier's own side: a defender's detector
      // tests the Enemies and Cover layers, so fellow defenders are left out.
      d._mask = engine::LayerMask::Of(otherSide) | engine::LayerMask::Of(kCoverLayer);
      d.distance = def.detectorDistance;
    });
    auto* voice = root->AddComponent<engine::AudioSource>();
    // Fills in what Enemy and Defender have in common. It holds the build function's locals by
    // reference, so it may be called only before that function returns.
    auto parts = [&](game::Soldier& s) {
      s.voice.Reset(voice);
      s._animator = body.animator;
      s.hand.Reset(hand);
      s.rigController.Reset(rig);
      s.health.Reset(health);
      s._colliders.Reset(body.mainCollider.get());
      s._detector.Reset(detector);
    };
    if (def.enemy) {
      auto* agent = root->AddComponentWith<engine::NavAgent>([&](engine::NavAgent& a) {
        a.SetSpeed(def.agentSpeed);
        a.SetStoppingDistance(def.stoppingDistance);
        a.SetAngularSpeed(540.0f);
        a.SetRadius(0.35f);
      });
      // The steps loop on a source of their own, so they and the soldier's voice do not have to
      // share one clip.
      auto* steps = root->AddComponentWith<engine::AudioSource>([](engine::AudioSource& a) {
        a.SetClip("footsteps");
        a.SetLoop(true);
      });
      root->AddComponentWith<Enemy>([&](Enemy& e) {
        parts(e);
        e.currency = def.currency;
        e._agent.Reset(agent);
        e.source.Reset(steps);
      });
    } else {
      // Called for its effects: it hangs the panel under the root and gives the panel's rect to
      // the health controller, which must exist by now. The returned PlayerUi is not needed.
      PlayerUi* panel = BuildPanel(root, *health);
      (void)panel;
      hand->catchSound.Reset(root->AddComponentWith<engine::AudioSource>([](engine::AudioSource& a) { a.SetClip("catch"); }));
      root->AddComponentWith<Defender>([&](Defender& d) {
        parts(d);
        d.speed = def.turnSpeed;
      });
    }
    return root;
  };
  return t;
}

engine::ObjectTemplate SoldierTemplates::EnemyBar() {
  engine::ObjectTemplate t;
  t.name = "Enemy HP";
  t.build = [](engine::Scene&, engine::Transform* parent) {
    // Far enemies show their bar at a fifth of its size or so: it is drawn large, on a dark frame
    // that keeps it apart from the sand of the field.
    ui::RectTransform* rect = ui::UIFactory::CreateElement("Enemy HP", parent, {}, {320, 44});
    // The frame is 20 larger than the bar both ways, a rim of 10 on each side.
    ui::Image* back = ui::UIFactory::CreateImage("Back", rect, {}, {340, 64}, {0.03f, 0.03f, 0.05f, 0.85f});
    back->SetRaycastTarget(false);
    ui::Image* bar = ui::UIFactory::CreateImage("Bar", rect, {}, {320, 44}, Color::white());
    // Filled from the left: at a fill of 0.5 the left 160 of the 320 units show.
    bar->SetType(ui::Image::Type::Filled);
    bar->SetFillMethod(ui::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(ui::Image::Left);
    bar->SetRaycastTarget(false);
    rect->gameObject()->AddComponentWith<EnemyHP>([&](EnemyHP& e) {
      e.hpBar.Reset(bar);
      e.gradient = BarGradient();
    });
    return rect->gameObject();
  };
  return t;
}

}  // namespace game
