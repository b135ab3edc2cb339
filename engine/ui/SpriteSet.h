#pragma once
// The sprite set: icons drawn in code into one texture, shared by images and by the <sprite=N>
// tags of rich-text labels. A program registers its icons at fixed indices (labels' markup
// depends on them). An icon is painted when the set's texture is first read after its
// registration (the backend's upload of a drawn frame), so its painter is kept until then and
// must not refer to anything that dies before; a headless run paints none. The engine's own shapes sit at the
// top indices: "circle" (kCircle) and "rounded" (kRounded: a rounded square with 40-pixel borders,
// for sliced panels), white, to be tinted by their image.
//
//   Sprites::Register(4, "dot", [](IconPainter& p) { p.Fill(IconPainter::Circle({64, 64}, 54), Color::red()); });
//
// Cells never move, so a sprite taken before a later registration stays right. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine::ui {

class IconPainter;

class Sprites {
 public:
  using Paint = std::function<void(IconPainter&)>;

  // Cells of the set; the last two are the engine's shapes.
  static constexpr int kCapacity = 24;
  static constexpr int kCircle = kCapacity - 2;
  static constexpr int kRounded = kCapacity - 1;
  // Pixels of one icon cell (the painter's square).
  static constexpr int kCell = 128;

  // Draws an icon into cell `index` (0 .. kCircle - 1) under a name used by no other cell. A
  // second registration of a name at its own index draws it anew; anything else is refused with
  // an error and draws nothing.
  static bool Register(int index, std::string name, const Paint& paint, float border = 0.0f);

  // The sprite at an index; the empty sprite (a flat colour) for a free cell or one out of range.
  static const Sprite& Get(int index);
  // By name ("rounded", or a registered name); logs an error and gives the empty sprite for an
  // unknown name.
  static const Sprite& Get(std::string_view name);
  // -1 for an unknown name.
  static int IndexOf(std::string_view name);
  static TextureId texture();
};

}  // namespace engine::ui
