#pragma once
// The sprite set: icons drawn in code at first use into one texture, shared by images and by
// the <sprite=N> tags of rich-text labels. Fixed indices (labels' markup depends on them):
//   0 ammunition  1 hit points  2 armor  3 damage  4 coin
//   5 pointing hand  6 gear  7 sound on  8 sound off  9 haptics  10 bin  11 privacy shield
//   12 circle  13 rounded (a rounded square with 40-pixel borders, for sliced panels)
// Icons 0-4 are in colour (they sit in text); 5-13 are white, to be tinted by their image.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine::ui {

class Sprites {
 public:
  enum Index {
    Ammunition = 0, HitPoints, Armor, Damage, Coin,
    PointingHand, Gear, SoundOn, SoundOff, Haptics, Bin, PrivacyShield,
    Circle, Rounded,
    Count
  };

  // The sprite at an index; the empty sprite (a flat colour) for one out of range.
  static const Sprite& Get(int index);
  // By name ("coin", "gear", "sound_off"...); logs an error and gives the empty sprite for an
  // unknown name.
  static const Sprite& Get(std::string_view name);
  // -1 for an unknown name.
  static int IndexOf(std::string_view name);
  static const std::vector<std::string>& Names();
  static TextureId texture();
  // Pixels of one icon cell.
  static constexpr int kCell = 128;
};

}  // namespace engine::ui
