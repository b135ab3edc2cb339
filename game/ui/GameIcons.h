#pragma once
// The game's icons in the sprite set, at the indices its labels name: "<sprite=4>" is the coin
// in every price, counter and refund. One table for the whole game, since those numbers are
// shared by every feature's texts.
//   0 ammunition  1 hit points  2 armor  3 damage  4 coin
//   5 pointing hand  6 gear  7 sound on  8 sound off  9 haptics  10 bin  11 privacy shield
// Icons 0-4 are in colour (they sit in text); 5-11 are white, to be tinted by their image.

#include <string>

namespace game {

class GameIcons {
 public:
  enum Icon {
    Ammunition = 0, HitPoints, Armor, Damage, Coin,
    PointingHand, Gear, SoundOn, SoundOff, Haptics, Bin, PrivacyShield,
    Count
  };

  // The coin in rich text: "<sprite=4>".
  static std::string CoinTag();
  // Draws every icon into the engine's sprite set; once per process is enough.
  static void Register();
};

}  // namespace game
