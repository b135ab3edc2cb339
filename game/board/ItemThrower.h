#pragma once
// Sends the item of the piece last touched to a defender. A press on a piece arms the thrower
// (the board also names that item with SetItem whenever it puts a piece down); a release over a
// defender throws it: the defender turns to catch it, the item flies into its hand, OnThrow is
// raised and the board removes the emptied piece.
//
// It acts only on a press or release that the board handles too (state Game, no merge
// animating), so an item is never both in a hand and on the board; and it runs before the
// board and the sell area, so a release that throws leaves nothing for them to sell.

#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "framework/di/Injected.h"

namespace engine {
class AudioSource;
}

namespace game {

class Defender;
class Item;
class Table;

class ItemThrower : public Template::Injected<ItemThrower> {
 public:
  static void Declare(Template::Declarer<ItemThrower>& d);

  // Before the board (0) and the sell area (100).
  int ExecutionOrder() const override { return -10; }

  engine::LayerMask _layerMask = engine::LayerMask::Everything();
  engine::Ref<engine::AudioSource> source;
  engine::Event<> OnThrow;

  void SetItem(Item* item);
  Item* CurrentItem() const { return _item.get(); }
  // The last press picked a piece, and its merge level.
  bool Look() const { return look; }
  int Value() const { return value; }
  // Throws made in this level, by the item's kind (for the report).
  int Throws(int kind) const { return kind >= 0 && kind < 4 ? _throws[kind] : 0; }

 protected:
  void Update() override;

 private:
  bool BoardTakesInput() const;
  Defender* DefenderUnderPointer() const;
  void Throw(Defender& defender);

  engine::Ref<Item> _item;
  bool look = false;
  int value = 0;
  engine::Ref<game::Table> _table;
  int _throws[4] = {0, 0, 0, 0};
};

}  // namespace game
