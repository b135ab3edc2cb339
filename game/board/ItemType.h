#pragma once

namespace game {

// The kind of a piece's item; two pieces merge only when their items are of the same kind.
// The values are stored in template data, so they never change.
enum class ItemType : int { Armor = 0, Kit = 1, Weapon = 2, Helmet = 3 };

inline const char* ItemTypeName(ItemType t) {
  switch (t) {
    case ItemType::Armor: return "Armor";
    case ItemType::Kit: return "Kit";
    case ItemType::Weapon: return "Weapon";
    case ItemType::Helmet: return "Helmet";
  }
  return "?";
}

}  // namespace game
