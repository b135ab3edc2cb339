#pragma once
// The sell area: a release over it sells the board's selected piece for 50, whatever the
// piece. It runs after the board in the frame, so the piece has first been sent back to its
// cell and the sale takes it off that cell again.

#include "framework/di/Injected.h"

namespace game {

class Table;

class TrashSell : public Template::Injected<TrashSell> {
 public:
  static void Declare(Template::Declarer<TrashSell>& d);

  static constexpr int kRefund = 50;
  int ExecutionOrder() const override { return 100; }

  // (Qualified: the base's Table() names this class's declarations.)
  engine::Ref<game::Table> table;

  // Pieces sold in this level (for the bot's report and the tests).
  int Sold() const { return _sold; }

 protected:
  void Update() override;

 private:
  int _sold = 0;
};

}  // namespace game
