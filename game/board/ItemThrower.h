#pragma once
// Sends the item of the piece last touched to a soldier. The board names that item (SetItem)
// whenever it puts a piece down; a press on a piece names it too. A throw raises OnThrow, and
// the board removes the emptied piece. The throw itself, on a release over a defender, comes
// with the soldiers.

#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "framework/di/Injected.h"

namespace engine {
class AudioSource;
}

namespace game {

class Item;

class ItemThrower : public Template::Injected<ItemThrower> {
 public:
  engine::LayerMask _layerMask = engine::LayerMask::Everything();
  engine::Ref<engine::AudioSource> source;
  engine::Event<> OnThrow;

  void SetItem(Item* item);
  Item* CurrentItem() const { return _item.get(); }
  // The last press picked a piece, and its merge level.
  bool Look() const { return look; }
  int Value() const { return value; }

 protected:
  void Update() override;

 private:
  engine::Ref<Item> _item;
  bool look = false;
  int value = 0;
};

}  // namespace game
