#pragma once
// Procedural models of the items, built from primitive shapes: each one's silhouette faces the
// player (the x-y plane, seen from -z), its base at the origin, about half a unit across.
// Tiers 1..3 make the protective gear and kits larger and richer, each with parts the tier
// below lacks. Every model is centred across its footprint, stands on its base and is no wider
// than kFootprint. A ghost is the same model, see-through, that follows the finger.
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
  // With `width` above 0 the model is scaled to be that wide across (gear on a board's cells,
  // which is never held: only guns keep the size they have in a soldier's hand).
  static engine::GameObject* Build(std::string_view model, int tier, engine::Transform* parent, bool ghost = false,
                                   float width = 0.0f);
  static constexpr float ghostAlpha = 0.45f;
  // The widest a model may be across (x and z). Guns are sized for a soldier's hand and keep
  // that length on the board; a level's cells must be wider (the board's tests check them).
  static constexpr float kFootprint = 0.9f;
  // The badge's disc, as a share of the cell.
  static constexpr float kBadgeDisc = 0.88f;

  // The share of a cell that gear and kits fill across on the board.
  static constexpr float kGearOnCell = 0.62f;

  // The box around a model's parts, in the model root's own space.
  static engine::Bounds LocalBounds(engine::Transform* root);
  // The merge level's badge (level from 0) for a cell `cell` wide, as a child of `parent`.
  static engine::GameObject* BuildBadge(int level, float cell, engine::Transform* parent);
  static engine::Color LevelColour(int level);
};

}  // namespace game
