#pragma once
// Every item of the game by name, read from templates/items.json: its class, kind, model and
// values. Pieces name their items from here, one per merge level.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/board/ItemType.h"

namespace game {

enum class ItemClass { Pistol, UZI, ShortGun, Rifle, RPG, Armor, Helmet, MedKit };
const std::vector<std::string>& ItemClassNames();

struct ItemDef {
  std::string name;
  ItemClass itemClass = ItemClass::Pistol;
  game::ItemType type = game::ItemType::Weapon;
  std::string model;  // see ItemModels.h
  int tier = 1;       // 1..3: bigger and brighter models for later merge levels
  float shootDelay = 10.0f;
  engine::Vector3 pos;
  engine::Vector3 rot;
  // Weapons.
  int capacity = 30;
  int damage = 10;
  int handSetup = 0;
  // Armor and helmets.
  float resistance = 0.1f;
  int maxCapacity = 0;
  // Med kits (negative: heals).
  int heal = -20;

  bool IsWeapon() const { return itemClass <= ItemClass::RPG; }
};

// The shared part of the game's data that the items feature reads.
struct ItemCatalog {
  std::map<std::string, ItemDef> items;

  const ItemDef* Find(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? nullptr : &it->second;
  }
};

}  // namespace game
