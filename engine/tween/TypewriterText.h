#pragma once
// A text split for typing: which prefix of it to show after n visible characters. With rich
// text, a tag ("<color=#ff0000>", "</color>", "<b>") is never cut and takes no typing time, and a
// sprite tag ("<sprite=4>") appears whole as one character. A UTF-8 character is never cut.
// Tags in front of the next visible character are shown with the characters before it, so a
// fully typed text ends with its closing tags.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypewriterText {
 public:
  TypewriterText() = default;
  TypewriterText(std::string text, bool richText);

  const std::string& text() const { return _text; }
  int visibleCount() const { return static_cast<int>(_ends.size()) - 1; }
  // Byte length of the text shown with `visible` characters typed (clamped to 0..VisibleCount).
  size_t PrefixLength(int visible) const;
  std::string_view Prefix(int visible) const { return std::string_view(_text).substr(0, PrefixLength(visible)); }

 private:
  std::string _text;
  // _ends[n]: bytes shown with n characters typed; one more entry than visible characters.
  std::vector<uint32_t> _ends{0};
};

}  // namespace engine
