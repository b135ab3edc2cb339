/*
 * Turns a UTF-8 string into a flat list of items, one per code point or inline sprite, each with
 * the colour in force at that place. Parse walks the bytes, hands a possible tag to ReadTag and
 * falls back to plain characters when the tag is not recognised. Nested colours are kept on a
 * stack. Bad input raises no error: malformed bytes become U+FFFD and unknown tags stay visible as
 * text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <string>

#include "engine/ui/SpriteSet.h"

namespace engine::ui {
namespace {

// Decodes one UTF-8 sequence at s[i]; advances i.
int DecodeUtf8(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
  // lead.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Strips the length bits from the lead byte. For C3 A9 the mask is 0x1F, leaving 3; the loop
  // then adds six bits, (3 << 6) | 0x29 = 0xE9.
  int cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c >> 6) != 2) {
      // Skips only the lead byte, so the byte that broke the sequence is decoded afresh. Every
      // path advances i, which Parse needs in order to end.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // Removes one pair of matching quotes; a lone or mismatched quote stays part of the value.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

bool ParseInt(std::string_view s, int& out) {
  s = Unquote(s);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole value must be a number: "12px" and "-1" are both refused. The output may already
  // have been written when this returns false.
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct Tag {
  enum class Type { None, Sprite, Color, EndColor } type = Type::None;
  int sprite = 0;
  Color color;
};

// Reads the tag body (between < and >); Type::None if it is not one we know.
Tag ReadTag(std::string_view body) {
  Tag t;
  std::string lower = Lower(Trim(body));
  if (lower == "/color") {
    t.type = Tag::Type::EndColor;
    return t;
  }
  auto eq = body.find('=');
  if (eq == std::string_view::npos) return t;
  std::string head = Lower(Trim(body.substr(0, eq)));
  // Cut from the body rather than from a lower-cased copy, so sprite names keep their case.
  std::string_view value = body.substr(eq + 1);
  if (head == "color") {
    if (RichText::ParseColor(Unquote(value), t.color)) t.type = Tag::Type::Color;
  } else if (head == "sprite") {
    if (ParseInt(value, t.sprite)) t.type = Tag::Type::Sprite;
  } else if (head == "sprite index") {
    if (ParseInt(value, t.sprite)) t.type = Tag::Type::Sprite;
  } else if (head == "sprite name") {
    std::string_view name = Unquote(value);
    if (!name.empty()) {
      // A non-empty name makes this a sprite tag whatever IndexOf returns, so the tag is not shown
      // as text.
      t.type = Tag::Type::Sprite;
      t.sprite = Sprites::IndexOf(name);
    }
  }
  return t;
}

}  // namespace

// Accepts # with 3, 6 or 8 hex digits, or one of the names below in any case. On failure the
// output is left unchanged.
bool RichText::ParseColor(std::string_view s, Color& out) {
  s = Trim(s);
  if (!s.empty() && s[0] == '#') {
    s.remove_prefix(1);
    if (s.size() != 3 && s.size() != 6 && s.size() != 8) return false;
    int v[8];
    for (size_t i = 0; i < s.size(); ++i)
      if ((v[i] = HexDigit(s[i])) < 0) return false;
    auto byte = [&](size_t i) { return static_cast<float>(v[i] * 16 + v[i + 1]) / 255.0f; };
    if (s.size() == 3) {
      // Multiplying by 17 doubles the digit: #f80 gives 255, 136 and 0, the same as #ff8800.
      out = {v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1.0f};
    } else {
      out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
    }
    return true;
  }
  struct Named {
    const char* name;
    Color c;
  };
  static const Named kNames[] = {{"white", Color::white()},      {"black", Color::black()},
                                 {"red", Color::red()},          {"green", Color::green()},
                                 {"blue", Color::blue()},        {"yellow", Color::yellow()},
                                 {"orange", {1.0f, 0.5f, 0.0f}}, {"purple", {0.63f, 0.13f, 0.94f}},
                                 {"grey", Color::gray()},        {"gray", Color::gray()}};
  std::string lower = Lower(s);
  for (const auto& n : kNames)
    if (lower == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

std::vector<TextItem> RichText::Parse(std::string_view text, bool tags) {
  std::vector<TextItem> out;
  // An upper bound, as each item uses up at least one byte.
  out.reserve(text.size());
  std::vector<Color> colors;
  size_t i = 0;
  while (i < text.size()) {
    if (tags && text[i] == '<') {
      size_t close = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // A '>' closes the tag only if no other '<' comes first. In "a < b <color=red>" the first
      // '<' is therefore plain text and the colour tag still works.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
        Tag t = ReadTag(text.substr(i + 1, close - i - 1));
        if (t.type != Tag::Type::None) {
          switch (t.type) {
            case Tag::Type::Color:
              colors.push_back(t.color);
              break;
            case Tag::Type::EndColor:
              // Returns to the enclosing colour; a closing tag with nothing open is swallowed
              // without effect.
              if (!colors.empty()) colors.pop_back();
              break;
            case Tag::Type::Sprite: {
              TextItem item;
              item.kind = TextItem::Kind::Sprite;
              item.value = t.sprite;
              if (!colors.empty()) item.color = colors.back(), item.hasColor = true;
              out.push_back(item);
              break;
            }
            case Tag::Type::None:
              break;
          }
          i = close + 1;
          continue;
        }
      }
    }
    // Reached for ordinary text and for a '<' that starts no known tag; just that one character is
    // taken, and scanning goes on right after it.
    TextItem item;
    item.value = DecodeUtf8(text, i);
    if (!colors.empty()) item.color = colors.back(), item.hasColor = true;
    out.push_back(item);
  }
  return out;
}

// Counts items, not bytes: with tags on, "a<sprite=3>b" is 3, and colour tags add nothing. It does
// a full parse on each call.
int RichText::CountCharacters(std::string_view text, bool tags) { return static_cast<int>(Parse(text, tags).size()); }

}  // namespace engine::ui
