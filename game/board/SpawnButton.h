#pragma once
// A buy button: a click charges the price and leaves a purchase for the board, which places the
// bought piece in a random free cell. A click is refused, and charges nothing, when the money
// does not reach the price, while the board is busy, or while an earlier purchase still waits
// for the board (two buttons touched in one frame buy one piece, not two for one).

#include <string>
#include <vector>

#include "framework/di/Injected.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Button;
class RichTextLabel;
}  // namespace engine::ui

namespace game {

class SpawnButton : public Template::Injected<SpawnButton> {
 public:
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
  static inline bool isClicked = false;
};

}  // namespace game
