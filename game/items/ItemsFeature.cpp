/*
 * Turns templates/items.json into the ItemCatalog kept in the game data, and registers the item
 * layer's name and the weapon sound clips. ReadGameData walks the entries by name and ReadItem
 * builds an ItemDef from each, the item's class deciding which stats are read. Model names are
 * checked against ItemModels as they are read.
 */
#include "game/items/ItemsFeature.h"

#include "engine/assets/DataReader.h"
#include "game/features/GameData.h"
#include "game/items/ItemDef.h"
#include "game/items/ItemModels.h"
#include "game/items/ItemTemplates.h"
#include "game/ui/GameSounds.h"

namespace game {
namespace {

using engine::DataReader;

// A class not listed here counts as a weapon, so a new kind of gear needs its own case, or
// ReadItem will ask it for capacity and damage.
ItemType TypeOfClass(ItemClass c) {
  switch (c) {
    case ItemClass::Armor: return ItemType::Armor;
    case ItemClass::Helmet: return ItemType::Helmet;
    case ItemClass::MedKit: return ItemType::Kit;
    default: return ItemType::Weapon;
  }
}

ItemDef ReadItem(const std::string& name, const DataReader& r) {
  ItemDef s;
  s.name = name;
  s.itemClass = static_cast<ItemClass>(r["class"].Choice(ItemClassNames()));
  s.type = TypeOfClass(s.itemClass);
  s.model = r["model"].String(false);
  // An empty model name passes; only a name that ItemModels lacks is reported.
  if (!s.model.empty() && !ItemModels::Has(s.model))
    r["model"].Fail("no model named '" + s.model + "'; known: " + ItemModels::NamesList());
  s.tier = r["tier"].IntOr(1, 1, 3);
  // With no value in the data, a weapon gets 1 and any other item 10.
  s.shootDelay = r["shootDelay"].FloatOr(s.IsWeapon() ? 1.0f : 10.0f, 0.01f, 60.0f);
  s.pos = r["pos"].Vec3Or({});
  s.rot = r["rot"].Vec3Or({});
  if (s.IsWeapon()) {
    s.capacity = r["capacity"].Int(1, 1000);
    s.damage = r["damage"].Int(0, 10000);
    s.handSetup = r["handSetup"].IntOr(0, 0, 16);
  } else if (s.type == ItemType::Armor || s.type == ItemType::Helmet) {
    s.resistance = r["resistance"].Float(0.0f, 1.0f);
    s.maxCapacity = r["maxCapacity"].Int(0, 100000);
  } else {
    // Negative heals; a med kit that hurts is a data fault.
    s.heal = r["damage"].Int(-1000, 0);
  }
  return s;
}

}  // namespace

const std::vector<std::string>& ItemClassNames() {
  // The order must match ItemClass, because ReadItem casts the chosen position to the enum:
  // "Armor", at position 5 counting from 0, has to be ItemClass::Armor.
  static const std::vector<std::string> names = {"Pistol", "UZI", "ShortGun", "Rifle",
                                                 "RPG",    "Armor", "Helmet", "MedKit"};
  return names;
}

void ItemsFeature::RegisterContent() const {
  engine::LayerMask::SetLayerName(ItemTemplates::kItemLayer, ItemTemplates::kItemLayerName);
  // A weapon's shot, the launcher's rocket leaving and its explosion.
  for (const char* clip : {"shot", "rocket", "explosion"}) GameSounds::Register(clip);
}

void ItemsFeature::ReadGameData(GameData& data, engine::DataErrors& errors) const {
  ItemCatalog& catalog = data.parts.Add<ItemCatalog>();
  DataReader items = DataReader::Open("templates/items.json", errors)["items"];
  if (!items.IsObject()) items.Fail("expected an object of items by name");
  for (const std::string& name : items.Keys()) catalog.items[name] = ReadItem(name, items[name]);
}

}  // namespace game
