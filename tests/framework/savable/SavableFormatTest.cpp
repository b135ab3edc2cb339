// The savable file byte for byte: layouts, value encodings, the zero tail, and the reader rules
// for files cut short or forged.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/platform/Log.h"
#include "framework/savable/SavableFormat.h"
#include "framework/savable/SavableLoadError.h"
#include "framework/savable/Utf8Text.h"
#include "tests/framework/savable/SavableTestSupport.h"

using namespace Template;
using namespace savabletest;

namespace {

// Lets a SavableLoadError pass through, so tests of broken files can call it inside their own try
// block.
DataSource Decoded(const Bytes& bytes) {
  DataSource d;
  SavableFormat::Decode(bytes, d);
  return d;
}

// Seven empty tables: 14 zero bytes.
Bytes EmptyCounts(int tables) { return Zeros(2 * static_cast<std::size_t>(tables)); }

}  // namespace

TEST(SavableFormat, EmptyStoreIs256ZeroBytes) {
  DataSource d;
  // Eight counts of two zero bytes make 16 bytes of tables; the zero tail fills the rest up to
  // 256.
  d.EnsureArrays();
  EXPECT_EQ(SavableFormat::Encode(d), Zeros(256));
  // A table set never given arrays encodes the same.
  EXPECT_EQ(SavableFormat::Encode(DataSource{}), Zeros(256));
}

TEST(SavableFormat, OneIntIsCountValueIdThenSevenCountsAndTheTail) {
  DataSource d;
  Put<std::int32_t>(d, 7, 5);
  // The int table takes 2 + 4 + 2 = 8 bytes and the seven empty ones 14, so 256 - 22 = 234 bytes
  // of tail remain.
  const Bytes expected = Concat({U16(1), U32(5), U16(7), EmptyCounts(7), Zeros(234)});
  ASSERT_EQ(expected.size(), 256u);
  EXPECT_EQ(SavableFormat::Encode(d), expected);
}

TEST(SavableFormat, EveryTableInFileOrderValuesBeforeIds) {
  DataSource d;
  Put<std::int32_t>(d, 1, -2);
  Put<std::uint32_t>(d, 2, 0xA1B2C3D4u);
  Put<std::int64_t>(d, 3, -3);
  Put<std::uint64_t>(d, 4, 0x0102030405060708ull);
  Put<float>(d, 5, 1.0f);
  Put<double>(d, 6, -2.0);
  Put<std::string>(d, 7, std::string("ok"));
  Put<engine::Vector3>(d, 8, engine::Vector3{1, 2, 3});
  // Put again on the int table after the others were filled: the file order depends on the table,
  // not on the order of the calls.
  Put<std::int32_t>(d, 9, 4);  // a second int, to show all values come before the ids
  const Bytes expected = Concat({
      U16(2), U32(0xFFFFFFFEu), U32(4), U16(1), U16(9),                    // int
      U16(1), Bytes{0xD4, 0xC3, 0xB2, 0xA1}, U16(2),                       // uint
      U16(1), U32(0xFFFFFFFDu), U32(0xFFFFFFFFu), U16(3),                  // long
      U16(1), Bytes{8, 7, 6, 5, 4, 3, 2, 1}, U16(4),                       // ulong
      U16(1), F32(1.0f), U16(5),                                           // float
      U16(1), Bytes{0, 0, 0, 0, 0, 0, 0, 0xC0}, U16(6),                    // double
      U16(1), Bytes{2}, Text("ok"), U16(7),                                // text
      U16(1), F32(1), F32(2), F32(3), U16(8),                              // vector
  });
  // The tables take 14 + 8 + 12 + 12 + 8 + 12 + 7 + 16 = 89 bytes, numbers stored low byte first,
  // which leaves 167 zeros of tail.
  Bytes file = SavableFormat::Encode(d);
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(expected.size()), file.end()), Zeros(256 - expected.size()));
  // The decoded length ends after the last vector id, at byte 89, and leaves out the tail.
  EXPECT_EQ(SavableFormat::DecodedLength(file), expected.size());
}

TEST(SavableFormat, TailGrowsToTheSmallest256TimesAPowerOfTwo) {
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 256}, {255, 256}, {256, 256}, {257, 512}, {300, 512}, {512, 512}, {513, 1024}, {70000, 131072}};
  // A size that is exactly on a step keeps it, and one byte more doubles the file: 512 stays 512,
  // 513 gives 1024. 70000 needs 256 * 512 = 131072.
  for (auto [encoded, file] : cases) EXPECT_EQ(SavableFormat::FileSize(encoded), file) << encoded;

  // 4 ints (2 + 24) and 26 longs (2 + 260), six empty tables (12): 300 bytes of tables.
  DataSource d;
  for (std::uint16_t i = 0; i < 4; ++i) Put<std::int32_t>(d, i, i + 1);
  for (std::uint16_t i = 0; i < 26; ++i) Put<std::int64_t>(d, i, -i - 1);
  EXPECT_EQ(SavableFormat::EncodedSize(d), 300u);
  Bytes file = SavableFormat::Encode(d);
  ASSERT_EQ(file.size(), 512u);
  EXPECT_EQ(Bytes(file.begin() + 300, file.end()), Zeros(212));
  DataSource back = Decoded(file);
  EXPECT_EQ(ValuesOf<std::int64_t>(back), ValuesOf<std::int64_t>(d));
}

TEST(SavableFormat, TextLengthIsSevenBitsAByte) {
  // Each byte carries seven bits, lowest first, and its high bit says that another follows. 200 is
  // 72 + 128: the first byte is 72 with the high bit set, 0xC8, and the second is 1. The lengths
  // sit on both sides of the points where a byte is added, 127/128 and 16383/16384.
  const std::pair<std::size_t, Bytes> cases[] = {
      {0, {0x00}},   {1, {0x01}},         {127, {0x7F}},           {128, {0x80, 0x01}},
      {200, {0xC8, 0x01}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}},
  };
  for (const auto& [length, prefix] : cases) {
    DataSource d;
    Put<std::string>(d, 3, std::string(length, 'x'));
    Bytes file = SavableFormat::Encode(d);
    // Six empty tables, then the text table's count.
    const std::size_t at = 12 + 2;
    EXPECT_EQ(Bytes(file.begin() + at, file.begin() + static_cast<std::ptrdiff_t>(at + prefix.size())), prefix) << length;
    // With an empty text the next byte already belongs to the id, so there is no 'x' to look for.
    if (length > 0) {
      EXPECT_EQ(file[at + prefix.size()], 'x');
    }
    // Six empty counts, the text count, the length prefix, the text, its id and the empty vector
    // count. For length 200 that is 12 + 2 + 2 + 200 + 2 + 2 = 220.
    EXPECT_EQ(SavableFormat::EncodedSize(d), 12 + 2 + prefix.size() + length + 2 + 2) << length;
    EXPECT_EQ(ValuesOf<std::string>(Decoded(file)), ValuesOf<std::string>(d)) << length;
  }
}

TEST(SavableFormat, ExtremeValuesOfEveryTableKeepTheirBits) {
  // Two quiet NaNs with different signs and payloads, and a signaling one, whose quiet bit is
  // clear. Any arithmetic or conversion on the way could set that bit, so its survival shows that
  // the bits are copied as they are.
  const float fnan = std::bit_cast<float>(0x7FC00001u), fnanNeg = std::bit_cast<float>(0xFFC12345u),
              fsnan = std::bit_cast<float>(0x7F800001u);
  const double dnan = std::bit_cast<double>(0x7FF8000000000123ull), dsnan = std::bit_cast<double>(0x7FF0000000000001ull);
  using fl = std::numeric_limits<float>;
  using dl = std::numeric_limits<double>;
  const std::vector<std::int32_t> ints{std::numeric_limits<std::int32_t>::min(), -1, 0, std::numeric_limits<std::int32_t>::max()};
  const std::vector<std::uint32_t> uints{0, 1, std::numeric_limits<std::uint32_t>::max()};
  const std::vector<std::int64_t> longs{std::numeric_limits<std::int64_t>::min(), -1, std::numeric_limits<std::int64_t>::max()};
  const std::vector<std::uint64_t> ulongs{0, std::numeric_limits<std::uint64_t>::max()};
  const std::vector<float> floats{-0.0f, fnan, fnanNeg, fsnan, fl::infinity(), -fl::infinity(), fl::denorm_min(), fl::max(), fl::lowest()};
  const std::vector<double> doubles{-0.0, dnan, dsnan, dl::infinity(), -dl::infinity(), dl::denorm_min(), dl::max(), dl::lowest()};
  // The text with a NUL inside is built with an explicit length of 10; from a plain literal the
  // string would end after "nul". It checks that the stored length, not a terminator, ends a text.
  const std::vector<std::string> texts{"", "plain", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", std::string(1000, 'z'),
                                       std::string("nul\0inside", 10)};
  const std::vector<engine::Vector3> vectors{{-0.0f, fnan, fl::infinity()}, {fl::max(), fl::denorm_min(), fsnan}};

  DataSource d;
  // The element type of the vector passed in picks the table. Ids run down from 65535, so the top
  // of the id range is covered and an id never equals its position.
  auto fill = [&](const auto& values) {
    for (std::size_t i = 0; i < values.size(); ++i) Put(d, static_cast<std::uint16_t>(65535 - i), values[i]);
  };
  fill(ints), fill(uints), fill(longs), fill(ulongs), fill(floats), fill(doubles), fill(texts), fill(vectors);

  DataSource back = Decoded(SavableFormat::Encode(d));
  EXPECT_EQ(ValuesOf<std::int32_t>(back), ints);
  EXPECT_EQ(ValuesOf<std::uint32_t>(back), uints);
  EXPECT_EQ(ValuesOf<std::int64_t>(back), longs);
  EXPECT_EQ(ValuesOf<std::uint64_t>(back), ulongs);
  EXPECT_EQ(ValuesOf<std::string>(back), texts);
  // Floats, doubles and vectors are compared as bits: a NaN is unequal even to itself, and -0.0
  // equals 0.0, so == would fail on good values and miss a lost sign.
  auto floatBits = ValuesOf<float>(back);
  ASSERT_EQ(floatBits.size(), floats.size());
  for (std::size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(floatBits[i]), std::bit_cast<std::uint32_t>(floats[i])) << i;
  auto doubleBits = ValuesOf<double>(back);
  ASSERT_EQ(doubleBits.size(), doubles.size());
  for (std::size_t i = 0; i < doubles.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(doubleBits[i]), std::bit_cast<std::uint64_t>(doubles[i])) << i;
  auto vs = ValuesOf<engine::Vector3>(back);
  ASSERT_EQ(vs.size(), vectors.size());
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(vs[i].x), std::bit_cast<std::uint32_t>(vectors[i].x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(vs[i].y), std::bit_cast<std::uint32_t>(vectors[i].y));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(vs[i].z), std::bit_cast<std::uint32_t>(vectors[i].z));
  }
  // Ids survive too, and the file is a fixed point of decode and encode.
  EXPECT_EQ(IdsOf<std::string>(back), IdsOf<std::string>(d));
  // Comparing whole files also covers the ids of the tables not checked one by one above.
  EXPECT_EQ(SavableFormat::Encode(back), SavableFormat::Encode(d));
}

TEST(SavableFormat, FileWithoutTailLoadsCompletely) {
  DataSource d;
  Put<engine::Vector3>(d, 9, engine::Vector3{4, 5, 6});
  Bytes file = SavableFormat::Encode(d);
  // Seven empty counts and one vector entry make 14 + 2 + 12 + 2 = 30 bytes, so the 226 bytes of
  // tail are cut off. The reader must not require them.
  file.resize(SavableFormat::EncodedSize(d));  // ends right after the vector table's last id
  DataSource back = Decoded(file);
  EXPECT_EQ(IdsOf<engine::Vector3>(back), std::vector<std::uint16_t>{9});
  EXPECT_EQ(ValuesOf<engine::Vector3>(back)[0].z, 6.0f);
}

TEST(SavableFormat, MissingOrEmptyFileIsAnEmptyStoreWithAllArrays) {
  DataSource back = Decoded({});
  // The pointers are asserted before they are dereferenced. Inside the lambda ASSERT returns from
  // this one visit only, so the remaining tables are still checked.
  ForEachTable(back, [](SavableTable, std::uint16_t count, const IdArray& ids, const auto& values) {
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(ids && values);
    EXPECT_TRUE(ids->empty() && values->empty());
  });
}

// int {7: 5}, text {3: "hi"}, vector {1: (1, 2, 3)}, cut at every length. The bytes:
//   0 int count | 2 value 5 | 6 id 7 | 8..17 five empty counts | 18 text count | 20 length 2 |
//   21 "hi" | 23 id 3 | 25 vector count | 27 x y z | 39 id 1 | 41 end
// A short fixed-width read yields 0 and consumes nothing, so the next read starts where it did.
TEST(SavableFormat, FileCutAtEveryByteLoadsOrFailsByTheReaderRules) {
  DataSource d;
  Put<std::int32_t>(d, 7, 5);
  Put<std::string>(d, 3, std::string("hi"));
  Put<engine::Vector3>(d, 1, engine::Vector3{1, 2, 3});
  Bytes full = SavableFormat::Encode(d);
  // The offsets in the cut table below hold only for this layout of 41 bytes; a change to the
  // entries above shifts them.
  ASSERT_EQ(SavableFormat::EncodedSize(d), 41u);

  using Ints = std::vector<std::pair<std::uint16_t, std::int32_t>>;
  using Texts = std::vector<std::pair<std::uint16_t, std::string>>;
  using Vectors = std::vector<std::pair<std::uint16_t, float>>;  // the x of each vector
  // One expected outcome for all cut lengths from `from` to `to`, both included. If `fails` is
  // set, the load must throw at `failOffset` and the expected entries are not looked at.
  struct Cut {
    std::size_t from, to;
    std::optional<SavableTable> fails;
    std::size_t failOffset;
    Ints ints;
    Texts texts;
    Vectors vectors;
  };
  // Cut at 5, for example: the count 1 is read, then the value needs four bytes but only bytes 2
  // to 4 are left, so it reads 0 and the position stays at 2. The id then takes bytes 2 and 3, the
  // low half of the value, giving {5, 0}. Texts and vectors are stricter: with no byte left they
  // load as empty or zero, but one begun and not finished fails the load.
  const Cut cuts[] = {
      {0, 1, {}, 0, {}, {}, {}},
      {2, 3, {}, 0, {{0, 0}}, {}, {}},            // count only: value and id read as 0
      {4, 5, {}, 0, {{5, 0}}, {}, {}},            // the value does not fit; the id reads its first bytes
      {6, 7, {}, 0, {{0, 5}}, {}, {}},            // the value fits, the id does not
      {8, 19, {}, 0, {{7, 5}}, {}, {}},           // counts read 0 or do not fit
      {20, 20, {}, 0, {{7, 5}}, {{0, ""}}, {}},   // no byte left for the text: the empty text
      {21, 22, SavableTable::String, 20, {}, {}, {}},  // a text running past the end
      {23, 24, {}, 0, {{7, 5}}, {{0, "hi"}}, {}},
      {25, 26, {}, 0, {{7, 5}}, {{3, "hi"}}, {}},
      {27, 27, {}, 0, {{7, 5}}, {{3, "hi"}}, {{0, 0.0f}}},  // no byte left for the vector: zero
      {28, 38, SavableTable::Vector3, 27, {}, {}, {}},      // 1 to 11 bytes of a vector
      {39, 40, {}, 0, {{7, 5}}, {{3, "hi"}}, {{0, 1.0f}}},
      {41, 41, {}, 0, {{7, 5}}, {{3, "hi"}}, {{1, 1.0f}}},
  };
  std::size_t covered = 0;
  for (const Cut& cut : cuts) {
    // `covered` goes up in step with `length` across all rows, so the assert below catches both a
    // gap and an overlap between neighbouring rows.
    for (std::size_t length = cut.from; length <= cut.to; ++length, ++covered) {
      SCOPED_TRACE("cut at " + std::to_string(length));
      ASSERT_EQ(length, covered) << "the table of cuts has a gap";
      Bytes file(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
      // Filled with one int beforehand, so that a Decode that changes its target before throwing
      // would be noticed.
      DataSource untouched;
      Put<std::int32_t>(untouched, 1, 1);
      if (cut.fails) {
        try {
          SavableFormat::Decode(file, untouched);
          ADD_FAILURE() << "loaded";
        } catch (const SavableLoadError& e) {
          // Offset is where the failing value begins, not where the bytes ran out: 20 for the
          // text, whose length byte is there, and 27 for the vector. Entry counts from zero.
          EXPECT_EQ(e.Table(), cut.fails);
          EXPECT_EQ(e.Offset(), cut.failOffset);
          EXPECT_EQ(e.Entry(), 0u);
        }
        EXPECT_EQ(IdsOf<std::int32_t>(untouched), std::vector<std::uint16_t>{1}) << "a failed load changed its target";
        continue;
      }
      DataSource back = Decoded(file);
      Ints ints;
      for (std::size_t i = 0; i < back.CountInts; ++i) ints.emplace_back((*back.IntIds)[i], (*back.Ints)[i]);
      Texts texts;
      for (std::size_t i = 0; i < back.CountString; ++i) texts.emplace_back((*back.StringIds)[i], (*back.Strings)[i]);
      Vectors vectors;
      for (std::size_t i = 0; i < back.CountVector3; ++i) vectors.emplace_back((*back.Vector3Ids)[i], (*back.Vector3s)[i].x);
      EXPECT_EQ(ints, cut.ints);
      EXPECT_EQ(texts, cut.texts);
      EXPECT_EQ(vectors, cut.vectors);
      // The file holds nothing for these five tables, and a cut must not make entries appear in
      // them through reads that start at a shifted position.
      EXPECT_EQ(back.CountUInts + back.CountLong + back.CountULong + back.CountFloat + back.CountDouble, 0);
    }
  }
  // Lengths 0 to 41 are 42 cuts; a missing row at the end would escape the check inside the loop.
  EXPECT_EQ(covered, 42u);
}

TEST(SavableFormat, LoadErrorsSayWhatAndWhere) {
  struct Case {
    const char* name;
    Bytes file;
    SavableTable table;
    std::size_t entry, offset;
    const char* fragment;
  };
  // Twelve bytes, so in the cases below the text count is at byte 12 and the first text's length
  // at 14.
  const Bytes sixEmpty = EmptyCounts(6);
  // Offsets follow from values coming before ids. In the first case the second text directly
  // follows the first: 12 + 2 + 1 + 1 = 16. In the last, the text count and vector count end at 16
  // and one whole vector at 28, where 5 bytes remain. The forged length is four bytes of seven set
  // bits and one of four, 32 ones in all. Bytes(11, 0x80) needs its round brackets to mean eleven
  // bytes that each announce another.
  const Case cases[] = {
      {"second text too long", Concat({sixEmpty, U16(2), Bytes{1}, Text("a"), Bytes{50}, Text("abc")}), SavableTable::String, 1, 16,
       "a text of 50 bytes, but only 3 remain"},
      {"length cut inside", Concat({sixEmpty, U16(1), Bytes{0x80}}), SavableTable::String, 0, 14, "inside a text's length"},
      {"forged 4 GiB length", Concat({sixEmpty, U16(1), Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, Zeros(10)}), SavableTable::String, 0, 14,
       "a text of 4294967295 bytes"},
      {"endless length", Concat({sixEmpty, U16(1), Bytes(11, 0x80), Zeros(4)}), SavableTable::String, 0, 14, "more than 10 bytes"},
      {"short vector", Concat({sixEmpty, U16(0), U16(3), Zeros(12), Zeros(5)}), SavableTable::Vector3, 1, 28,
       "a vector needs 12 bytes, but only 5 remain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Decoded(c.file);
      ADD_FAILURE() << "loaded";
    } catch (const SavableLoadError& e) {
      EXPECT_EQ(e.Table(), c.table);
      EXPECT_EQ(e.Entry(), c.entry);
      EXPECT_EQ(e.Offset(), c.offset);
      const std::string what = e.what();
      EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
      // The message numbers entries from 1 for the reader, while Entry() starts at 0, hence the +
      // 1.
      EXPECT_NE(what.find(std::string(TableName(c.table)) + " table, entry " + std::to_string(c.entry + 1)), std::string::npos)
          << what;
      EXPECT_NE(what.find("byte " + std::to_string(c.offset)), std::string::npos) << what;
    }
  }
}

TEST(SavableFormat, IllFormedUtf8ReadsAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  // The split literal after \xFF is needed: a hex escape takes in all hex digits that follow, and
  // b is one. A sequence cut short becomes a single replacement, while bytes that can't start or
  // continue a valid sequence are replaced one by one.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\xBC\xF0\x9F\x98\x80", "\xC3\xBC\xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a" + r + "b"},
      {"\xE0\x80", r + r},                // overlong lead, then a lone continuation
      {"\xF0\x9F\x98", r},                // a cut four-byte sequence is one maximal subpart
      {"\xED\xA0\x80", r + r + r},        // a surrogate: each byte on its own
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xC0\xAF", r + r},
      {"x\xE2\x82", "x" + r},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(Utf8Text::Sanitize(in), out) << in;
    // IsValid must agree with Sanitize: a text is valid exactly when sanitizing leaves it
    // unchanged.
    EXPECT_EQ(Utf8Text::IsValid(in), in == out) << in;
    // A single length byte is enough because the inputs are far shorter than 128 bytes. The raw
    // input is put in the file by hand, so it is the reader that has to replace the bad bytes.
    Bytes file = Concat({EmptyCounts(6), U16(1), Bytes{static_cast<std::uint8_t>(in.size())}, Text(in), U16(4), U16(0)});
    EXPECT_EQ(ValuesOf<std::string>(Decoded(file)), std::vector<std::string>{out});
  }
}

TEST(SavableFormat, TableSetWhoseCountsExceedItsArraysCannotBeEncoded) {
  DataSource d;
  Put<double>(d, 1, 1.0);
  // The arrays hold one entry but the count claims two, so encoding by the count would read past
  // their end.
  d.CountDouble = 2;
  EXPECT_THROW(SavableFormat::Encode(d), std::runtime_error);
  DataSource noArrays;
  // Here the arrays were never set. EncodedSize must refuse this as well, since it too goes by the
  // counts.
  noArrays.CountFloat = 1;
  EXPECT_THROW(SavableFormat::EncodedSize(noArrays), std::runtime_error);
}

TEST(SavableFormat, CountsAreFoundWithoutLoadingAndAgreeWithTheLoader) {
  DataSource d;
  Put<std::int32_t>(d, 7, 5);
  Put<std::string>(d, 3, std::string(200, 'h'));
  Put<std::string>(d, 4, std::string("\xC3\xBC"));
  Put<engine::Vector3>(d, 1, engine::Vector3{1, 2, 3});
  Put<double>(d, 2, 0.5);
  const Bytes full = SavableFormat::Encode(d);
  int loaded = 0;
  // The cuts go through the tail too, up to the full 256 bytes. The tables end at byte 255.
  for (std::size_t length = 0; length <= full.size(); ++length) {
    const Bytes file(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    // Outside the try block on purpose: Counts has to get through each cut without throwing, even
    // those that Decode rejects.
    const auto counts = SavableFormat::Counts(file);
    try {
      const DataSource back = Decoded(file);
      ++loaded;
      // Starts at zero and is indexed by the table's enum value, the same order in which Counts
      // returns its results.
      std::array<std::uint16_t, kSavableTableCount> want{};
      ForEachTable(back, [&](SavableTable t, std::uint16_t count, const IdArray&, const auto&) {
        want[static_cast<std::size_t>(t)] = count;
      });
      EXPECT_EQ(counts, want) << "cut at " << length;
    } catch (const SavableLoadError& e) {
      // The walk stops at the table that fails: it and what comes before are counted.
      for (int t = static_cast<int>(*e.Table()) + 1; t < kSavableTableCount; ++t)
        EXPECT_EQ(counts[static_cast<std::size_t>(t)], 0) << "cut at " << length;
    }
  }
  // Keeps the test from passing on the catch branch alone. The long text has its length at bytes
  // 30 and 31 and ends at 232, so cuts from 31 to 231 all fail; the loads come from the cuts
  // around it.
  EXPECT_GT(loaded, 20) << "cuts outside the long text load";
  // A forged count with no data behind it: counted, and loaded as that many zeros.
  EXPECT_EQ(SavableFormat::Counts(U16(0xFFFF))[0], 0xFFFF);
  // Short reads give 0 for values and ids alike, so the result is 65535 entries that all have id
  // 0: the loader accepts repeated ids.
  EXPECT_EQ(Decoded(U16(0xFFFF)).CountInts, 0xFFFF);
}

// The large tables that the fuzz target leaves out: all eight tables full, through the file and
// the table operations.
TEST(SavableFormat, AFullStoreOfEveryTableLoadsWritesAndTakesTheTableOperations) {
  constexpr std::size_t n = kMaxTableEntries;
  DataSource d;
  // The return type of `make` chooses the table, so the casts in the calls below decide where the
  // values go. Arrays are filled directly because 65535 insertions per table through the table
  // operations would each have to search and build arrays. Ids run backwards: entry 0 has id 65534
  // and the last has id 0, so a mix-up of id and position shows.
  auto fill = [&](auto make) {
    using T = decltype(make(std::size_t{}));
    using Table = SavableTableOf<T>;
    auto ids = std::make_shared<std::vector<std::uint16_t>>(n);
    auto values = std::make_shared<typename ValueStorage<T>::type>();
    for (std::size_t i = 0; i < n; ++i) {
      (*ids)[i] = static_cast<std::uint16_t>(n - 1 - i);
      values->push_back(make(i));
    }
    // The count and both arrays are set together; Encode throws when a count is larger than its
    // arrays.
    d.*Table::count = static_cast<std::uint16_t>(n);
    d.*Table::ids = ids;
    d.*Table::values = values;
  };
  fill([](std::size_t i) { return static_cast<std::int32_t>(i) - 30000; });
  // Multiplying by 65537 puts i into both 16-bit halves, so swapped halves would go unseen but a
  // lost one would not. The largest product, 65534 * 65537, still fits in 32 bits.
  fill([](std::size_t i) { return static_cast<std::uint32_t>(i * 65537); });
  // The minus binds before the shift, so negative numbers are shifted, giving values that reach
  // into the upper half of the 64 bits.
  fill([](std::size_t i) { return -static_cast<std::int64_t>(i) << 20; });
  fill([](std::size_t i) { return static_cast<std::uint64_t>(i) << 44; });
  fill([](std::size_t i) { return static_cast<float>(i) / 3; });
  fill([](std::size_t i) { return static_cast<double>(i) / 7; });
  // Short and long texts (one- and two-byte lengths), some not ASCII.
  fill([](std::size_t i) { return i % 97 == 0 ? std::string(130 + i % 50, 'L') : (i % 5 ? std::to_string(i) : "\xE2\x82\xAC" + std::to_string(i)); });
  fill([](std::size_t i) { return engine::Vector3{float(i), -float(i), 0.5f}; });

  const Bytes file = SavableFormat::Encode(d);
  EXPECT_EQ(SavableFormat::Counts(file), (std::array<std::uint16_t, kSavableTableCount>{65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535}));
  DataSource back = Decoded(file);
  EXPECT_EQ(ValuesOf<std::string>(back), ValuesOf<std::string>(d));
  EXPECT_EQ(ValuesOf<std::uint64_t>(back), ValuesOf<std::uint64_t>(d));
  EXPECT_EQ(IdsOf<engine::Vector3>(back), IdsOf<engine::Vector3>(d));
  EXPECT_EQ(SavableFormat::Encode(back), file);

  // Created only now, so the count below covers the table operations and not the loading.
  engine::LogCapture log;
  // A full table takes no new id, but in-place writes and deletions as any other.
  EXPECT_EQ(SavableAPIUtils::GetValue(back.CountString, back.StringIds, back.Strings, std::uint16_t{65535}, std::string("d")), "d");
  // The default is handed back to the caller but not entered, so the count is still at its limit
  // and one error is logged.
  EXPECT_EQ(back.CountString, n);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "text table is full"), 1);
  const std::string longer(300, 'x');
  // Id 0 stands at position n - 1, because the ids were filled in descending order. The new text
  // is longer than the old one, so this also checks that an in-place write may change an entry's
  // size.
  SavableAPIUtils::Update(back.CountString, back.StringIds, back.Strings, std::uint16_t{0}, longer);  // the last entry
  SavableAPIUtils::Delete(back.StringIds, back.Strings, back.CountString, std::uint16_t{65534});      // the first
  // Id 65535 was refused above; it fits now only because the delete just before freed a place.
  SavableAPIUtils::Update(back.CountString, back.StringIds, back.Strings, std::uint16_t{65535}, std::string("new"));
  SavableAPIUtils::Delete(back.Vector3Ids, back.Vector3s, back.CountVector3, std::uint16_t{100});
  ASSERT_EQ(back.CountString, n);
  // The delete at the front moved all later texts down by one: the updated last entry went from n
  // - 1 to n - 2, the new one took n - 1, and the former second text is now first.
  EXPECT_EQ((*back.Strings)[n - 2], longer);
  EXPECT_EQ((*back.Strings)[n - 1], "new");
  EXPECT_EQ((*back.Strings)[0], (*d.Strings)[1]);
  EXPECT_EQ(back.CountVector3, n - 1);
  // A second trip through the file, to show that arrays changed by the table operations still
  // encode and load, with one table full and one a single entry short.
  const DataSource again = Decoded(SavableFormat::Encode(back));
  EXPECT_EQ(ValuesOf<std::string>(again), ValuesOf<std::string>(back));
  EXPECT_EQ(IdsOf<std::string>(again).back(), 65535);
  EXPECT_EQ(again.CountVector3, n - 1);
}
