#pragma once
// The rich-text markup of labels, parsed into characters and inline sprites:
//   <sprite=N>, <sprite index=N>, <sprite name="rounded">  an icon of the sprite set, one character
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>...   colours what follows, nests
//   </color>                                              back to the colour before
// Tag names are case-insensitive. Anything else between < and > (a malformed or unknown tag,
// "<3") is shown as it stands. Text is UTF-8; invalid bytes show as U+FFFD ('?').

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct TextItem {
  enum class Kind { Character, Sprite };
  Kind kind = Kind::Character;
  int value = 0;          // codepoint, or sprite index (-1: a sprite name nobody knows)
  Color color;            // from the innermost colour tag
  bool hasColor = false;  // false: the label's own colour
};

class RichText {
 public:
  // With `tags` false every character stands for itself (plain texts).
  static std::vector<TextItem> Parse(std::string_view text, bool tags);
  // Characters a visible-character count runs over: every item (blanks and line breaks
  // included, a sprite as one), no tags.
  static int CountCharacters(std::string_view text, bool tags);
  // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name; false if it is none of these.
  static bool ParseColor(std::string_view s, Color& out);
};

}  // namespace engine::ui
