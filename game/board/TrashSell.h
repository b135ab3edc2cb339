#pragma once
// The sell area: a release over it sells the board's selected piece for 50, whatever the
// piece. It runs after the board in the frame, so the piece has first been sent back to its
// cell and the sale takes it off that cell again.
//
// While a piece is held over it the area lights up and grows; a sale plays the till and its
// "+50" floats up from the area (MoneyFeedback).

#include "engine/tween/Tween.h"
#include "framework/di/Injected.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Image;
}

namespace game {

class Table;

class TrashSell : public Template::Injected<TrashSell> {
 public:
  static void Declare(Template::Declarer<TrashSell>& d);

  static constexpr int kRefund = 50;
  int ExecutionOrder() const override { return 100; }

  // (Qualified: the base's Table() names this class's declarations.)
  engine::Ref<game::Table> table;

  // The area's panel, lit while a piece is held over it, and the sale's sound.
  engine::Ref<engine::ui::Image> background;
  engine::Color litColour{1.0f, 0.42f, 0.3f, 1.0f};
  float hoverScale = 1.18f;
  engine::Ref<engine::AudioSource> sellSource;

  // Pieces sold in this level (for the bot's report and the tests).
  int Sold() const { return _sold; }
  // A piece is held over the area now; and how far it has lit up (0..1).
  bool Hovered() const { return _hovered; }
  float Lit() const { return _lit; }

 protected:
  void OnSyncStart() override;
  void Update() override;

 private:
  // The piece a release or a hold here would sell: the table's selection, if it is on the board.
  class MovingObject* Candidate() const;
  bool PointerOverThis() const;
  void Sell(class MovingObject* piece);
  void ShowLit();

  int _sold = 0;
  bool _hovered = false;
  float _lit = 0.0f;
  bool _atRest = false;
  engine::Color _colour;
  engine::Tween _punch;
};

}  // namespace game
