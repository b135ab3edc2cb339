/*
 * Makes the recipes from which the board's cells and pieces are instantiated. Each recipe is a
 * lambda that creates a small object tree under the given parent, then stores references to the
 * children in the component on the root. For a piece, the lists of items, ghosts and badges run in
 * parallel, one entry per merge level found in the catalog, so a single level index fits all
 * three.
 */
#include "game/board/BoardTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/BoardDef.h"
#include "game/board/Cell.h"
#include "game/board/MovingObject.h"
#include "game/combat/items/Item.h"
#include "game/items/ItemDef.h"
#include "game/items/ItemModels.h"
#include "game/items/ItemTemplates.h"

namespace game {

engine::ObjectTemplate BoardTemplates::Cell() {
  engine::ObjectTemplate t;
  t.name = "Cell";
  t.build = [](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* go = scene.CreateGameObject("Cell", parent);
    // The tile is a child so that the root keeps a uniform scale (the board sets it).
    engine::GameObject* tile = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Tile", go->transform());
    tile->transform()->SetLocalScale({1.0f, 0.12f, 1.0f});
    tile->transform()->SetLocalPosition({0.0f, -0.06f, 0.0f});
    engine::GameObject* point = scene.CreateGameObject("Point", go->transform());
    // The box spans y from -0.12 to 0, which puts its top level with the root and with Point. It
    // sits on the root beside the Cell component because ItemThrower looks for a Cell on the very
    // object its ray reports.
    go->AddComponentWith<engine::BoxCollider>([](engine::BoxCollider& c) {
      c.SetSize({1.0f, 0.12f, 1.0f});
      c.SetCenter({0.0f, -0.06f, 0.0f});
    });
    go->AddComponentWith<game::Cell>([&](game::Cell& cell) {
      cell.renderer.Reset(tile->GetComponent<engine::MeshRenderer>());
      cell.point.Reset(point->transform());
    });
    return go;
  };
  return t;
}

engine::ObjectTemplate BoardTemplates::Piece(const PieceDef& piece, const ItemCatalog& catalog, float cell) {
  // A name the catalog lacks is skipped and the later ones move down: with A, B, C and no B, C
  // becomes level 1.
  std::vector<ItemDef> levels;
  for (const std::string& name : piece.levels)
    if (const ItemDef* def = catalog.Find(name)) levels.push_back(*def);
  engine::ObjectTemplate t;
  t.name = "Piece " + piece.name;
  // The lambda outlives this call, so it captures copies of the definitions, the width and the
  // name instead of references to the parameters.
  t.build = [levels, cell, name = piece.name](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* root = scene.CreateGameObject("Piece " + name, parent);
    engine::GameObject* sparkle = scene.CreateGameObject("Sparkle", root->transform());
    sparkle->transform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
    engine::ParticleSystem* ps = ItemTemplates::AddSparks(sparkle, {1.0f, 0.85f, 0.3f, 1.0f}, 28, 2.2f, 0.09f);
    std::vector<engine::Ref<Item>> items;
    std::vector<engine::Ref<engine::GameObject>> ghosts;
    std::vector<engine::Ref<engine::GameObject>> badges;
    for (const ItemDef& def : levels) {
      // The badge is added to the list only after this call, so the list's size is the level being
      // built, counted from 0.
      engine::GameObject* badge = ItemModels::BuildBadge(static_cast<int>(badges.size()), cell, root->transform());
      badge->SetActive(false);
      badge->SetLayerRecursively(ItemTemplates::kItemLayer);
      badges.emplace_back(badge);
      // Gear fills its share of the cell; a gun keeps its length in the hand.
      const float width = def.IsWeapon() ? 0.0f : ItemModels::kGearOnCell * cell;
      engine::GameObject* item = ItemTemplates::BuildItem(def, root->transform(), width);
      items.emplace_back(item->GetComponent<Item>());
      engine::GameObject* ghost = ItemModels::Build(def.model, def.tier, root->transform(), true, width);
      // Ghosts start hidden, as the badges do; nothing in the recipe switches them on.
      ghost->SetActive(false);
      ghosts.emplace_back(ghost);
    }
    root->AddComponentWith<MovingObject>([&](MovingObject& m) {
      m.system.Reset(ps);
      m.throwables = items;
      m.ghost = ghosts;
      m.badges = badges;
    });
    return root;
  };
  return t;
}

}  // namespace game
