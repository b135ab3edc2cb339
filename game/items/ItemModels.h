#pragma once
// Procedural models of the items, built from primitive shapes: each one's silhouette faces the
// player (the x-y plane, seen from -z), its base at the origin, about half a unit across.
// Tiers 1..3 make the protective gear and kits larger and richer, each with parts the tier
// below lacks. Every model is centred across its footprint and no wider than kFootprint, so it
// stays inside a board cell. A ghost is the same model, see-through, that follows the finger.
//
// A piece's badge (BuildBadge) shows its merge level: a disc in the level's colour under the
// model and one pip per level along its front edge.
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
  // The widest a model may be across (x and z), in the units of the board's pieces.
  static constexpr float kFootprint = 0.5f;
  static constexpr float kBadgeDisc = 0.52f;

  // The box around a model's parts, in the model root's own space.
  static engine::Bounds LocalBounds(engine::Transform* root);
  // The merge level's badge (level from 0) as a child of `parent`.
  static engine::GameObject* BuildBadge(int level, engine::Transform* parent);
  static engine::Color LevelColour(int level);
};

}  // namespace game
