#include "engine/tween/TypewriterText.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Length of the tag starting at text[i] == '<', or 0 if it is not a tag: a '<' followed by a
// name (or '/' and a name, or '#' and a colour) and a '>' on the same line, with no '<' between.
// A lone '<' as in "a < b" stays a character.
size_t TagLength(std::string_view text, size_t i) {
  size_t j = i + 1;
  if (j < text.size() && text[j] == '/') ++j;
  if (j >= text.size()) return 0;
  unsigned char first = static_cast<unsigned char>(text[j]);
  if (!std::isalpha(first) && first != '#') return 0;
  for (; j < text.size(); ++j) {
    char c = text[j];
    if (c == '>') return j - i + 1;
    if (c == '<' || c == '\n') return 0;
  }
  return 0;
}

bool IsSpriteTag(std::string_view tag) {
  // "<sprite=4>", "<sprite index=4>", "<sprite name=rounded>"
  constexpr std::string_view name = "sprite";
  if (tag.size() < name.size() + 2) return false;
  for (size_t k = 0; k < name.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(tag[1 + k])) != name[k]) return false;
  char after = tag[1 + name.size()];
  return after == '=' || after == ' ' || after == '>';
}

size_t CodePointLength(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  size_t n = 1;
  if ((c & 0xE0) == 0xC0) n = 2;
  else if ((c & 0xF0) == 0xE0) n = 3;
  else if ((c & 0xF8) == 0xF0) n = 4;
  // A truncated or malformed sequence counts its bytes one by one rather than running past.
  if (i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

TypewriterText::TypewriterText(std::string text, bool richText) : _text(std::move(text)) {
  _ends.clear();
  std::string_view s = _text;
  size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      if (size_t tag = TagLength(s, i)) {
        if (IsSpriteTag(s.substr(i, tag))) _ends.push_back(static_cast<uint32_t>(i));
        i += tag;
        continue;
      }
    }
    _ends.push_back(static_cast<uint32_t>(i));
    i += CodePointLength(s, i);
  }
  _ends.push_back(static_cast<uint32_t>(s.size()));
}

size_t TypewriterText::PrefixLength(int visible) const {
  int n = std::clamp(visible, 0, visibleCount());
  return _ends[static_cast<size_t>(n)];
}

}  // namespace engine
