#pragma once
// A buy button: a click charges the price and leaves a purchase for the board, which places the
// bought piece in a random free cell. A click is refused, and charges nothing, when the money
// does not reach the price, while the board is busy, or while an earlier purchase still waits
// for the board (two buttons touched in one frame buy one piece, not two for one).
//
// A refused click answers: the button shakes, the refusal sound plays and, when the board is
// full, the board says so. A button that cannot buy now (too little money, a full board) is
// greyed as a whole; it still takes the tap, to say why it refuses.

#include <string>
#include <utility>
#include <vector>

#include "framework/di/Injected.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Button;
class Graphic;
class RichTextLabel;
}  // namespace engine::ui

namespace game {

class BoardNotice;
class Table;

// Why the last click bought nothing.
enum class Refusal { None, Money, BoardFull, BoardBusy };

class SpawnButton : public Template::Injected<SpawnButton> {
 public:
  static void Declare(Template::Declarer<SpawnButton>& d);

  // The price label's format: the price, a blank, the coin (sprite 4).
  static std::string PriceLabel(int price);

  // Scene data.
  engine::Ref<engine::ui::Button> spawn;
  engine::Ref<engine::ui::RichTextLabel> textMesh;
  int price = 100;
  // The template this button buys, or -1 for the spawner's weighted draw.
  int index = -1;
  // When not empty, each purchase buys one of these templates, drawn uniformly, instead of
  // `index` (a button that sells either of two kinds of gear).
  std::vector<int> alternatives;
  engine::Ref<engine::AudioSource> _source;
  // The price label's colour while the money reaches the price, and while it does not.
  engine::Color affordable{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color unaffordable{1.0f, 0.55f, 0.5f, 1.0f};
  // The refusal sound, and where a full board says so.
  engine::Ref<engine::AudioSource> refuseSource;
  engine::Ref<BoardNotice> notice;
  // The board (injected): a full one greys the button and is named on a refusal.
  engine::Ref<game::Table> board;
  // How far a refused button shakes, in canvas units, and for how long.
  float shakeStrength = 34.0f;
  float shakeSeconds = 0.35f;

  // Whether a click now could buy (money and a board with room), as the button shows it.
  bool CanBuy() const;
  bool IsGreyed() const { return _greyed; }
  Refusal LastRefusal() const { return _lastRefusal; }
  int Refusals() const { return _refusals; }
  // Clicks that charged the price, for a check of the money against what was bought.
  int Purchases() const { return _purchases; }

  // The index of the last accepted purchase (0 until the first).
  static inline int Index = 0;
  // Whether a purchase waits for the board; reading it takes the purchase up.
  static bool IsClicked();
  // The same without taking it up.
  static bool IsPurchaseWaiting() { return isClicked; }
  // Forgets a waiting purchase (a new level starts with none).
  static void ResetPurchase() { isClicked = false; }
  // Both statics as at process start.
  static void ResetProcessState() {
    isClicked = false;
    Index = 0;
  }

  void Click();

 protected:
  void OnSyncStart() override;
  void Update() override;

 private:
  void Refuse(Refusal why);
  void ShowGreyed(bool greyed);

  static inline bool isClicked = false;
  Refusal _lastRefusal = Refusal::None;
  int _refusals = 0;
  int _purchases = 0;
  bool _greyed = false;
  // The colours of the button's graphics as built, restored when it can buy again.
  std::vector<std::pair<engine::Ref<engine::ui::Graphic>, engine::Color>> _colours;
};

}  // namespace game
