#pragma once
// The object templates of the items: each item with its model, muzzle, effects, sound and
// physics body. Items sit on the item layer, which the board's rays do not see.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct ItemDef;

class ItemTemplates {
 public:
  // The layer of every item object, named "Items" (the items feature registers the name): the
  // board's rays leave it out (Table::kDefaultMask).
  static constexpr int kItemLayer = 8;
  static constexpr const char* kItemLayerName = "Items";
  static constexpr engine::LayerMask kItemMask = engine::LayerMask::Of(kItemLayer);

  // One item object, inactive, under `parent`. `width`: see ItemModels::Build (0: its own size).
  static engine::GameObject* BuildItem(const ItemDef& def, engine::Transform* parent, float width = 0.0f);
  // A short burst of sparks that plays on waking and destroys itself (putting gear on, healing).
  static engine::ObjectTemplate Sparks(std::string name, engine::Color color, int count, float speed, float size);
  // The same burst as a component of `go`, played on demand (merges, muzzle flashes, explosions).
  static engine::ParticleSystem* AddSparks(engine::GameObject* go, engine::Color color, int count, float speed,
                                           float size);
};

}  // namespace game
