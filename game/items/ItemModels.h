#pragma once
// Procedural models of the items, built from primitive shapes: each one's silhouette faces the
// player (the x-y plane, seen from -z), its base at the origin, about half a unit across.
// Tiers 1..3 make the protective gear and kits larger and richer. A ghost is the same model,
// see-through, that follows the finger.
//
//   pistol, uzi, shotgun, rifle, rpg, armor, helmet, medkit, bullet

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ItemModels {
 public:
  static bool Has(std::string_view model);
  static std::string NamesList();
  // The model as a child of `parent`; a ghost is drawn at `ghostAlpha` with depth writes off.
  static engine::GameObject* Build(std::string_view model, int tier, engine::Transform* parent, bool ghost = false);
  static constexpr float ghostAlpha = 0.45f;
};

}  // namespace game
