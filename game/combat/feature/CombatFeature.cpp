/*
 * Carries a level's fight from data to scene. Reading stores a CombatDef and its unfinished
 * reachability checks in the level's parts, FinishData collects those checks, and Build turns the
 * CombatDef into objects. Build makes the field and its obstacles, then the two spawners with
 * their points as children, and links the spawners once both exist. Soldiers and weapons are not
 * made here: the spawners are handed templates that build them.
 */
#include "game/combat/feature/CombatFeature.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "game/combat/CombatState.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/UIInfo.h"
#include "game/combat/WayPoint.h"
#include "engine/assets/DataReader.h"
#include "game/combat/feature/CombatData.h"
#include "game/combat/feature/CombatSounds.h"
#include "game/combat/feature/SoldierTemplates.h"
#include "game/features/GameData.h"
#include "game/items/ItemDef.h"
#include "game/items/ItemTemplates.h"
#include "game/ui/GameSounds.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;

// Makes a new material at each call, so Build calls it once per look and shares the result among
// the boxes of a kind.
std::shared_ptr<engine::Material> Coloured(Color c, float gloss = 0.1f) {
  auto m = std::make_shared<engine::Material>();
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// A box that agents walk around and rays stop at: cover, or a wall.
void Obstacle(const BoxDef& b, const char* name, const std::shared_ptr<engine::Material>& look) {
  engine::GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Cube, name);
  go->transform()->SetPositionAndRotation(b.position, engine::Quaternion::Euler(0.0f, b.yaw, 0.0f));
  go->transform()->SetLocalScale(b.size);
  go->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(look);
  go->AddComponent<engine::NavMeshObstacle>();
  go->AddComponent<engine::BoxCollider>();
  // The detectors' mask takes in this layer beside the other side's; on another layer, cover and
  // walls would drop out of what they test.
  go->SetLayer(SoldierTemplates::kCoverLayer);
}

// The definition is captured by value, so the template does not depend on the catalog entry it was
// made from.
engine::ObjectTemplate ItemTemplate(const ItemDef& def) {
  return {def.name, [def](engine::Scene&, engine::Transform* parent) { return ItemTemplates::BuildItem(def, parent); }};
}

}  // namespace

void CombatFeature::RegisterContent() const {
  SoldierTemplates::RegisterLayers();
  RegisterCombatSounds();
  GameSounds::Register("footsteps");  // an enemy on the move
}

void CombatFeature::ReadGameData(GameData& data, engine::DataErrors& errors) const { ReadSoldiers(data, errors); }

void CombatFeature::ReadData(const engine::DataReader& file, LevelDef& level, const GameData& data) const {
  // A level without the section gets neither part, and FinishData then finds no checks to run for
  // it.
  if (!file.Has("combat")) return;
  std::vector<std::function<void()>> later;
  level.parts.Add<CombatDef>() = ReadCombat(file["combat"], data, &later);
  // Kept with the level rather than run here, so the bakes can go on while further files are read.
  level.parts.Add<ReachChecks>().pending = std::move(later);
}

void CombatFeature::FinishData(GameData& data) const {
  // In the order of the files, as their other faults were added.
  for (const SceneDef& scene : data.scenes) {
    auto it = data.levels.find(scene.level);
    ReachChecks* checks = it == data.levels.end() ? nullptr : it->second.parts.Find<ReachChecks>();
    if (!checks) continue;
    // Each function may run once, since it takes the result out of its future. Clearing the list
    // afterwards also covers a level used by two scenes: the second visit finds nothing pending.
    for (auto& report : checks->pending) report();
    checks->pending.clear();  // they point into the load's faults
  }
}

void CombatFeature::ResetProcessState() const { ResetCombatProcessState(); }

void CombatFeature::Build(LevelBuild& build, const LevelDef& level) const {
  const CombatDef& c = level.parts.Get<CombatDef>();
  if (!c.present) return;
  engine::Scene& scene = build.scene;
  const GameData& game = build.data;
  const SoldierCatalog& data = game.parts.Get<SoldierCatalog>();
  const ItemCatalog& items = game.parts.Get<ItemCatalog>();
  // Made now, so the mesh bakes with the scene rather than in the first frame of the fight.
  engine::NavigationWorld::Instance();

  engine::GameObject* field = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Field");
  // The slab is 0.1 thick and sits 0.05 low, which puts its top face at the field's own height:
  // for y = 0 the centre is at -0.05 and the top at 0. The field's size.y plays no part here.
  field->transform()->SetPositionAndRotation(c.field.position - Vector3{0, 0.05f, 0},
                                             engine::Quaternion::Euler(0.0f, c.field.yaw, 0.0f));
  field->transform()->SetLocalScale({c.field.size.x, 0.1f, c.field.size.z});
  field->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(Coloured(Color::Hex(0x8C7B55)));
  field->AddComponentWith<engine::NavMeshSurface>([&](engine::NavMeshSurface& s) {
    // In the box's own units: its top face, at the field's height.
    s.center = {0, 0.5f, 0};
    // These units are scaled with the box: 0.5 up times 0.1 is 0.05, the top face, and 1 by 1
    // covers the field's full width and depth.
    s.size = {1, 0, 1};
  });
  field->AddComponent<engine::BoxCollider>();
  auto crate = Coloured(Color::Hex(0x9C7A4B));
  for (const BoxDef& b : c.cover) Obstacle(b, "Cover", crate);
  auto sandbags = Coloured(Color::Hex(0xB8A77A));
  for (const BoxDef& b : c.walls) Obstacle(b, "Wall", sandbags);

  engine::GameObject* defendersGo = scene.CreateGameObject("Defenders");
  engine::GameObject* enemiesGo = scene.CreateGameObject("Enemies");
  enemiesGo->transform()->SetPosition(c.spawnerPosition);

  auto* horn = enemiesGo->AddComponentWith<engine::AudioSource>([](engine::AudioSource& a) { a.SetClip("wave_start"); });
  auto* enemies = enemiesGo->AddComponentWith<EnemySpawner>([&](EnemySpawner& s) {
    auto setUp = std::make_shared<WavesSetUp>();
    setUp->moneyAmount = c.moneyAmount;
    for (const WaveDef& w : c.waves) {
      SpawnConfig wave;
      for (const std::string& e : w.enemies) wave.enemies.push_back(SoldierTemplates::Soldier(data.soldiers.at(e), game));
      // ReadCombat reports a weapon name that the catalog lacks; should one still get here, at
      // throws instead of adding an entry.
      for (const std::string& i : w.weapons) wave.weapons.push_back(ItemTemplate(items.items.at(i)));
      wave.enemiesCount = {w.countMin, w.countMax};
      wave.spawnDelay = {w.spawnDelayMin, w.spawnDelayMax};
      wave.wavesDelay = {w.wavesDelayMin, w.wavesDelayMax};
      setUp->wavesCount.push_back(std::move(wave));
    }
    s._setUp = setUp;
    s.waveSound.Reset(horn);
    for (const Vector3& p : c.spawnPoints) {
      engine::GameObject* point = engine::GameObject::Create("Spawn Point", enemiesGo->transform());
      // Set in world space, so the spawner's own position, given to the parent above, does not
      // shift the points.
      point->transform()->SetPositionAndRotation(p, engine::Quaternion::Euler(0, 180, 0));
      s.spawnPosition.emplace_back(point->transform());
    }
    // The waypoints are children of the spawner, in their order of advance.
    for (const Vector3& p : c.waypoints) {
      engine::GameObject* point = engine::GameObject::Create("WayPoint", enemiesGo->transform());
      point->transform()->SetPosition(p);
      point->AddComponent<WayPoint>();
    }
  });
  auto* defenders = defendersGo->AddComponentWith<DefenderSpawner>([&](DefenderSpawner& s) {
    s._soldierPrefab = SoldierTemplates::Soldier(data.soldiers.at(c.defender), game);
    for (const DefenderPlaceDef& p : c.places) {
      engine::GameObject* place = engine::GameObject::Create("Place", defendersGo->transform());
      place->transform()->SetPositionAndRotation(p.position, engine::Quaternion::Euler(0, p.yaw, 0));
      s.positions.emplace_back(place->transform());
      // positions, poss and rot grow together, so index i means the same place in all three.
      s.poss.push_back(p.panelPosition);
      s.rot.push_back(p.panelRotation);
    }
  });
  // Each spawner refers to the other, so neither link can be set until both components exist.
  enemies->otherSideSpawner.Reset(defenders);
  defenders->otherSideSpawner.Reset(enemies);

  // The enemies' bars, under the game screen.
  engine::ui::Canvas* bars = engine::ui::UIFactory::CreateCanvas(scene, "Bars", engine::ui::RenderMode::ScreenSpaceOverlay, -1);
  bars->gameObject()->AddComponentWith<EnemyHPManager>(
      [](EnemyHPManager& m) { m.enemyHpPrefab = SoldierTemplates::EnemyBar(); });
}

}  // namespace game
