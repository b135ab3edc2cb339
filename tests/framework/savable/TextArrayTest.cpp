// The text table's one-block storage: reads, writes in place and at the end, copies, and the
// loading walk's rules.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/savable/SavableLoadError.h"
#include "framework/savable/TextArray.h"
#include "tests/framework/savable/SavableTestSupport.h"

using namespace Template;
using namespace savabletest;

namespace {

// The file encoding of texts, built independently of the class.
Bytes Encoding(const std::vector<std::string>& texts) {
  Bytes out;
  for (const std::string& t : texts) {
    std::size_t n = t.size();
    // Seven bits at a time, lowest first, with the high bit meaning that more follow: 300 gives
    // 0xAC, 0x02. A length below 128 takes one byte, so an empty text is a single 0.
    while (n >= 0x80) {
      out.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

Bytes Encoded(const TextArray& a) {
  // Filled with 0xEE so that a byte Encode leaves unwritten differs from the expected encoding.
  // The returned pointer must be the buffer's end, which ties Encode to EncodedSize.
  Bytes out(a.EncodedSize(a.size()), 0xEE);
  EXPECT_EQ(a.Encode(out.data(), a.size()), out.data() + out.size());
  return out;
}

// Makes strings of its own, so the result stays valid when the array is changed afterwards.
std::vector<std::string> Texts(const TextArray& a) { return {a.begin(), a.end()}; }

// Decodes as if the data began at byte 100 of a file; offsets in errors therefore are 100 plus the
// index into data.
TextArray Decoded(const Bytes& data, std::size_t count, std::size_t* consumed = nullptr) {
  std::size_t used = 0;
  TextArray a = TextArray::Decode(data, count, 100, used);
  if (consumed) *consumed = used;
  return a;
}

}  // namespace

TEST(TextArray, WritesInPlaceOrAtTheEndAndAlwaysEncodesItsTexts) {
  const std::string big(300, 'b');
  TextArray a{"one", "", big, "four"};
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"one", "", big, "four"}));
  std::vector<std::string> want = Texts(a);
  struct Step {
    std::size_t at;
    std::string text;
  };
  // Same size (in place), longer, shorter, empty, a two-byte prefix shrinking to one.
  const Step steps[] = {{0, "uno"}, {1, "grown from nothing"}, {2, "small"}, {3, ""}, {0, std::string(200, 'x')}, {0, "y"}};
  // The vector want gets the same changes as the array. Comparing the encoding after each step
  // shows that leftovers of replaced texts never reach the output.
  for (const Step& s : steps) {
    a.Set(s.at, s.text);
    want[s.at] = s.text;
    EXPECT_EQ(Texts(a), want) << s.at;
    EXPECT_EQ(Encoded(a), Encoding(want)) << s.at;
    // Counts a prefix of the table only, and must follow the entries' order even after a text has
    // moved within the block.
    EXPECT_EQ(a.EncodedSize(2), Encoding({want[0], want[1]}).size());
  }
  a.push_back("five");
  want.push_back("five");
  EXPECT_EQ(Encoded(a), Encoding(want));
  EXPECT_EQ(TextArray(a), a);
  EXPECT_EQ(Encoded(TextArray(a)), Encoding(want)) << "a copy keeps only the live bytes";
  // The texts are now "y", "grown from nothing", "small", "" and "five", so the copy's block must
  // be 2 + 19 + 6 + 1 + 5 = 33 bytes.
  EXPECT_EQ(TextArray(a).BlockBytes(), Encoding(want).size());
}

TEST(TextArray, RewritingTheSameEntriesForeverKeepsTheBlockSmall) {
  TextArray a{"a", "b", "c"};
  // An entry's length differs from the one it had three steps before, so no write here is of the
  // same size.
  for (int i = 0; i < 20000; ++i) a.Set(static_cast<std::size_t>(i % 3), std::string(static_cast<std::size_t>(i % 50), 'z'));
  EXPECT_EQ(a[2], std::string(19997 % 50, 'z'));  // the last i with i % 3 == 2
  // The loop writes 510,000 encoded bytes in all, while the limit is 8,545. The live texts need at
  // most 3 * 50 of those; the rest is room for dead bytes before a compaction.
  EXPECT_LT(a.BlockBytes(), 3 * 51 + 2 * 4096 + 200) << "dead bytes are compacted away";
}

TEST(TextArray, ATextTakenFromTheArrayItselfSurvivesTheBlockMoving) {
  TextArray a{"first"};
  for (int i = 0; i < 200; ++i) a.push_back(a[0]);  // the block grows under the view
  // Source and target lie in the same block, so the text must survive whatever Set does to that
  // block.
  a.Set(0, a[150]);
  a.Set(1, std::string(100, 'q'));
  a.Set(2, a[1]);  // a view of a text stored at the block's end
  EXPECT_EQ(a[200], "first");
  EXPECT_EQ(a[2], std::string(100, 'q'));
}

TEST(TextArray, CopiesOfAPrefixOrWithoutOneEntry) {
  TextArray inOrder{"a", "bb", "ccc", "dddd"};
  TextArray shuffled = inOrder;
  // The entry's bytes now lie behind those of later entries, so copying a plain range of the block
  // would give the wrong order. Both arrays must pass the same checks.
  shuffled.Set(1, "a text that moved to the end");
  for (const TextArray* a : {&inOrder, &shuffled}) {
    const std::vector<std::string> all = Texts(*a);
    EXPECT_EQ(Texts(a->FirstThen(2, "new")), (std::vector<std::string>{all[0], all[1], "new"}));
    EXPECT_EQ(Texts(a->FirstThen(0, "")), std::vector<std::string>{""});
    // Removes the first, the middle and the last entries in turn, as each leaves different
    // neighbours to join.
    for (std::size_t cut = 0; cut < all.size(); ++cut) {
      std::vector<std::string> want = all;
      want.erase(want.begin() + static_cast<std::ptrdiff_t>(cut));
      const TextArray without = a->Without(cut);
      EXPECT_EQ(Texts(without), want) << cut;
      EXPECT_EQ(Encoded(without), Encoding(want)) << cut;
    }
  }
}

TEST(TextArray, DecodingTakesTheTextsBytesAndMendsWhatIsNotCanonical) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    Bytes data;
    std::size_t count;
    std::vector<std::string> texts;
    // Bytes read from the input, which may differ from the canonical size: the row with prefix
    // 0x82, 0x00 reads 6 bytes but is written back as 5.
    std::size_t consumed;
  };
  const Case cases[] = {
      {"plain", Encoding({"ab", "", "cde"}), 3, {"ab", "", "cde"}, 8},
      {"bytes after the table", Concat({Encoding({"ab"}), Bytes{9, 9}}), 1, {"ab"}, 3},
      {"the data ends: the rest is empty", Encoding({"ab"}), 4, {"ab", "", "", ""}, 3},
      {"a two-byte prefix for a short text", Bytes{0x82, 0x00, 'h', 'i', 0x01, 'x'}, 2, {"hi", "x"}, 6},
      {"ill-formed UTF-8", Concat({Encoding({"ok"}), Bytes{3, 'a', 0xFF, 'b'}}), 2, {"ok", "a" + r + "b"}, 7},
      {"non-ASCII, well formed", Encoding({"\xC3\xBC", std::string(200, 'w')}), 2, {"\xC3\xBC", std::string(200, 'w')}, 205},
      {"nothing at all", Bytes{}, 2, {"", ""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t consumed = 0;
    const TextArray a = Decoded(c.data, c.count, &consumed);
    EXPECT_EQ(Texts(a), c.texts);
    EXPECT_EQ(consumed, c.consumed);
    EXPECT_EQ(Encoded(a), Encoding(c.texts)) << "written back canonical";
  }
}

TEST(TextArray, DecodingErrorsNameTheEntryAndTheByte) {
  struct Case {
    Bytes data;
    // The offset is where the failing entry starts. In the first row "a" takes 2 bytes, so entry 1
    // begins at 100 + 2 = 102.
    std::size_t entry, offset;
    const char* fragment;
  };
  const Case cases[] = {
      {Concat({Encoding({"a"}), Bytes{5, 'x'}}), 1, 102, "a text of 5 bytes, but only 1 remain"},
      {Bytes{0x80}, 0, 100, "end of data inside a text's length"},
      {Concat({Encoding({"", ""}), Bytes(11, 0x80)}), 2, 102, "more than 10 bytes"},
  };
  for (const Case& c : cases) {
    try {
      // Asks for more entries than the rows hold, so the walk always reaches the bad one.
      Decoded(c.data, 5);
      ADD_FAILURE() << "decoded";
    } catch (const SavableLoadError& e) {
      EXPECT_EQ(e.Entry(), c.entry);
      EXPECT_EQ(e.Offset(), c.offset);
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

// Large tables are walked by two walks at once; whatever the texts, the result must be the one
// a plain walk from the start gives: the same texts, the same bytes read, the same error.
TEST(TextArray, LargeTablesDecodeAsAPlainWalkReadsThem) {
  // A fixed seed, so a failing round can be run again with the same table.
  std::mt19937 rng(99);
  for (int round = 0; round < 36; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::size_t count = 4096 + rng() % 20000;
    // Text lengths and contents of every kind the walk can meet.
    const int kind = round % 6;
    Bytes data;
    std::vector<std::string> plain;  // what a plain walk reads
    for (std::size_t i = 0; i < count; ++i) {
      // Kind 1 goes up to 127, the longest length with a one-byte prefix; kind 2 is nothing but
      // empty texts.
      std::size_t length = kind == 0 ? rng() % 20 : kind == 1 ? rng() % 128 : kind == 2 ? 0 : rng() % 40;
      if (kind == 3 && rng() % 500 == 0) length = 128 + rng() % 300;  // two-byte prefixes here and there
      std::string text(length, ' ');
      // These bytes, 0x20 to 0x7E, would also pass as one-byte lengths, so a walk that starts in
      // the middle cannot tell text from prefix by looking at a byte.
      for (char& c : text) c = static_cast<char>(kind == 4 ? 'a' + rng() % 26 : 0x20 + rng() % 0x5F);
      if (kind == 5 && rng() % 300 == 0) text += "\xC3\xBC";
      const Bytes encoded = Encoding({text});
      data.insert(data.end(), encoded.begin(), encoded.end());
      plain.push_back(text);
    }
    const std::size_t full = data.size();
    // Cut it short sometimes: inside a text (an error at that entry) or at a text's end.
    std::optional<std::size_t> failsAt;
    if (round % 3 == 1) {
      // Drops between 1 and 5000 bytes from the end.
      data.resize(full - 1 - rng() % std::min<std::size_t>(full - 1, 5000));
      std::size_t p = 0, i = 0;
      while (i < count && p < data.size()) {
        std::size_t n = 1, length = data[p];
        if (length >= 0x80) {
          if (p + 1 >= data.size()) break;  // a cut prefix: handled below as an error too
          length = (length & 0x7F) | std::size_t{data[p + 1]} << 7;
          n = 2;
        }
        // p stays at the start of an entry that does not fit. Afterwards p short of the end means
        // a cut inside entry i, and p at the end means a cut between texts.
        if (p + n + length > data.size()) break;
        p += n + length;
        ++i;
      }
      if (i < count && p < data.size()) failsAt = i;
      // The first resize drops the entries that were cut off, the second adds them back as empty
      // texts, which is how a table whose data ends early is read.
      plain.resize(i);
      plain.resize(count);
    }
    std::size_t consumed = 0;
    try {
      const TextArray a = Decoded(data, count, &consumed);
      EXPECT_FALSE(failsAt) << "loaded a table cut inside entry " << *failsAt;
      EXPECT_EQ(Texts(a), plain);
      if (round % 3 != 1) {
        EXPECT_EQ(consumed, full);
      }
    } catch (const SavableLoadError& e) {
      // An error is right only where the plain walk found a cut entry; an uncut table, or one cut
      // between texts, must load.
      ASSERT_TRUE(failsAt) << e.what();
      EXPECT_EQ(e.Entry(), *failsAt);
    }
  }
}
