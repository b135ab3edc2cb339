#pragma once
// UTF-8 checks for the store's texts.

#include <string>
#include <string_view>

namespace Template {

class Utf8Text {
 public:
  static bool IsValid(std::string_view bytes);
  // No byte has its top bit set (so the bytes are valid UTF-8).
  static bool IsAscii(std::string_view bytes);
  // Valid UTF-8 comes back unchanged; every maximal ill-formed subsequence becomes one U+FFFD,
  // as the Unicode standard recommends, so a text reads back the same however it got in.
  static std::string Sanitize(std::string_view bytes);
};

}  // namespace Template
