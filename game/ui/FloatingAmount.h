#pragma once
// A short text that rises from a point of the screen and fades: the "+50" of a sale, the
// "−100" of a purchase, the bounty of a kill. Each one lives on a canvas of its own, drawn over
// the game's screens and blind to the pointer, and destroys itself when it has faded.
//
//   FloatingAmount::ShowAmount(+25, FloatingAmount::ScreenOf(enemy->transform()->position()));
//
// A change of money is floated for every writer by MoneyFeedback (MoneyFeedback.h); a writer
// only says where its change comes from.

#include <string>

#include "engine/core/Math.h"

namespace engine::ui {
class RichTextLabel;
}

namespace game {

class FloatingAmount {
 public:
  // How long a text rises and fades, and how far it rises (canvas units of 1080 x 1920).
  static constexpr float kSeconds = 1.0f;
  static constexpr float kRise = 150.0f;
  static constexpr float kFontSize = 72.0f;

  // "+50", "−100" (a true minus sign), "0".
  static std::string Text(int delta);
  // Gold for money earned, red for money spent.
  static engine::Color ColourOf(int delta);
  // The screen point (pixels, as the pointer's) of a world position, through the main camera;
  // the screen's centre without one.
  static engine::Vector2 ScreenOf(engine::Vector3 world);

  // Floats `text` up from `screenPoint`. Returns the label (for tests); it is destroyed by
  // itself after kSeconds. Null outside a running scene.
  static engine::ui::RichTextLabel* Show(const std::string& text, engine::Color colour, engine::Vector2 screenPoint);
  // The same for an amount: Text(delta) in ColourOf(delta), followed by the coin.
  static engine::ui::RichTextLabel* ShowAmount(int delta, engine::Vector2 screenPoint);
  // Changes the amount a rising label shows (two quick sales become one "+100").
  static void SetAmount(engine::ui::RichTextLabel* label, int delta);
};

}  // namespace game
