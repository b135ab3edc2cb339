/*
 * Checks how a text is cut into the strings that a typewriter effect shows one after another. Each
 * case pairs a text with its full list of prefixes, and one loop tests the character count, the
 * prefixes in turn and counts outside the range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TypewriterText.h"

namespace {

using engine::TypewriterText;

struct TypingCase {
  const char* name;
  std::string text;
  bool rich;
  std::vector<std::string> prefixes;  // shown after 0, 1, 2, ... characters
};

TEST(TypewriterText, ShowsWholeTagsAndCountsSpritesAsOneCharacter) {
  const TypingCase cases[] = {
      {"plain", "LEVEL 1", true, {"", "L", "LE", "LEV", "LEVE", "LEVEL", "LEVEL ", "LEVEL 1"}},
      {"colour tags take no time and close with the last character",
       "<color=#ff0000>ab</color>c",
       true,
       {"<color=#ff0000>", "<color=#ff0000>a", "<color=#ff0000>ab</color>", "<color=#ff0000>ab</color>c"}},
      {"a sprite is one character", "12<sprite=4>", true, {"", "1", "12", "12<sprite=4>"}},
      {"sprite with a space before the number", "<sprite=0> 5", true, {"", "<sprite=0>", "<sprite=0> ", "<sprite=0> 5"}},
      {"a lone angle bracket is a character", "a < b", true, {"", "a", "a ", "a <", "a < ", "a < b"}},
      {"an unclosed tag is characters", "<b", true, {"", "<", "<b"}},
      {"a tag cut by a line break is characters", "<a\n>", true, {"", "<", "<a", "<a\n", "<a\n>"}},
      {"multi-byte characters are never cut", "h\xc3\xa9!", true, {"", "h", "h\xc3\xa9", "h\xc3\xa9!"}},
      {"without rich text tags are typed", "<b>x", false, {"", "<", "<b", "<b>", "<b>x"}},
      {"empty", "", true, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TypewriterText typed(c.text, c.rich);
    // The list also has an entry for 0 characters, so "<color=#ff0000>ab</color>c", with three
    // characters, has four entries. A wrong count stops the test here.
    ASSERT_EQ(typed.visibleCount(), static_cast<int>(c.prefixes.size()) - 1);
    for (size_t n = 0; n < c.prefixes.size(); ++n) EXPECT_EQ(typed.Prefix(static_cast<int>(n)), c.prefixes[n]) << n;
    // Counts out of range are clamped: below zero shows the first prefix, past the end the whole
    // text.
    EXPECT_EQ(typed.Prefix(-1), c.prefixes.front());
    EXPECT_EQ(typed.Prefix(1000), c.text);
  }
}

}  // namespace
