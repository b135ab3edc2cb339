#pragma once
// Lays characters and inline sprites out in a rectangle: lines broken at blanks (or inside a
// word longer than the line) when wrapping, explicit line breaks, alignment of each line and of
// the block. Units are those of the rectangle; the font size is the em in those units.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class Font;
struct FontAtlas;

struct TextSettings {
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct TextQuad {
  Rect rect;
  Vector2 uvMin, uvMax;
  TextureId texture = 0;
  Color color;
  bool ownColor = false;  // true: the quad keeps its colour (tag colour or a sprite's white)
  bool sprite = false;
  int character = 0;      // index of the item it draws, for visible-character counts
};

struct TextLayoutResult {
  std::vector<TextQuad> quads;
  int lines = 0;
  float width = 0.0f;   // of the widest line
  float height = 0.0f;  // of the block of lines
};

class TextLayout {
 public:
  static TextLayoutResult Run(const std::vector<TextItem>& items, const Font& font, const FontAtlas& atlas,
                              const TextSettings& settings, Rect rect);
  // Width of an unbroken line of the items (their preferred width).
  static float Measure(const std::vector<TextItem>& items, const Font& font, float fontSize);
};

}  // namespace engine::ui
