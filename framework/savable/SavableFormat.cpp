/*
 * Turns the eight tables into the file's bytes and back. Encoding measures first, which also
 * checks the counts against the arrays, then allocates the padded size once and writes each table
 * through a moving pointer. Decoding runs one cursor through the tables, so each starts where the
 * one before ended, and the caller's tables are replaced only once all have loaded. Counts walks
 * the bytes with skipping code of its own, which has to stay in step with the readers.
 */
#include "framework/savable/SavableFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "framework/savable/ByteReaders.h"
#include "framework/savable/SavableAPIUtils.h"

namespace Template {
namespace {

template <class T>
constexpr std::size_t FixedSize() {
  if constexpr (std::is_same_v<T, engine::Vector3>) return 12;
  else return sizeof(T);
}

// Shifting puts the lowest byte first whatever the machine's order: the 16-bit 0x0102 is written
// as 02 01. Signed and floating values come in as unsigned bit patterns.
template <class U>
std::uint8_t* Put(std::uint8_t* p, U v) {
  for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return p + sizeof(U);
}

[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, std::uint16_t v) { return Put(p, v); }
[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, std::int32_t v) { return Put(p, static_cast<std::uint32_t>(v)); }
[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, std::uint32_t v) { return Put(p, v); }
[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, std::int64_t v) { return Put(p, static_cast<std::uint64_t>(v)); }
[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, std::uint64_t v) { return Put(p, v); }
[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, float v) { return Put(p, std::bit_cast<std::uint32_t>(v)); }
[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, double v) { return Put(p, std::bit_cast<std::uint64_t>(v)); }
[[maybe_unused]] std::uint8_t* PutValue(std::uint8_t* p, const engine::Vector3& v) {
  p = PutValue(p, v.x);
  p = PutValue(p, v.y);
  return PutValue(p, v.z);
}

// A run of n fixed-width values: one copy where the machine's byte order is the file's.
template <class T, class Allocator>
std::uint8_t* PutValues(std::uint8_t* p, const std::vector<T, Allocator>& values, std::size_t n) {
  // The copy below takes the elements as they lie in memory, so padding inside T would end up in
  // the file.
  static_assert(sizeof(T) == FixedSize<T>(), "values are stored as packed as the file holds them");
  if constexpr (std::endian::native == std::endian::little) {
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (n > 0) std::memcpy(p, static_cast<const void*>(values.data()), n * sizeof(T));
    return p + n * sizeof(T);
  } else {
    for (std::size_t i = 0; i < n; ++i) p = PutValue(p, values[i]);
    return p;
  }
}
std::uint8_t* PutValues(std::uint8_t* p, const TextArray& values, std::size_t n) { return values.Encode(p, n); }

// A null array counts as length 0, so a table with count 0 passes without arrays. Arrays longer
// than the count pass too; the encoder takes just their first count entries.
template <class Ids, class Values>
void CheckTable(SavableTable table, std::uint16_t count, const Ids& ids, const Values& values) {
  const std::size_t haveIds = ids ? ids->size() : 0, haveValues = values ? values->size() : 0;
  if (count > haveIds || count > haveValues)
    throw std::runtime_error(std::string("the ") + TableName(table) + " table counts " + std::to_string(count) +
                             " entries but holds " + std::to_string(haveIds) + " ids and " +
                             std::to_string(haveValues) + " values");
}

// Decodes table by table; returns the bytes the tables took.
std::size_t Walk(std::span<const std::uint8_t> bytes, DataSource& out) {
  BinaryReader cursor(bytes);
  UShortReader ushorts(cursor);
  ForEachTable(out, [&](SavableTable table, std::uint16_t& count, IdArray& ids, auto& values) {
    using V = TableValue<decltype(values)>;
    // Count, values, ids: the order of these reads is the file's layout, since all the readers
    // advance the same cursor.
    count = ushorts.Read();
    typename ReaderOf<V>::type reader(cursor);
    try {
      values = SavableAPIUtils::Create(count, reader);
    } catch (SavableLoadError& e) {
      // Create has no notion of which table it fills, so the error gets its table here.
      e.SetTable(table);
      throw;
    }
    ids = SavableAPIUtils::Create<UShortReader, std::vector<std::uint16_t>>(count, ushorts);
  });
  return cursor.Position();
}

}  // namespace

std::size_t SavableFormat::EncodedSize(const DataSource& data) {
  std::size_t size = 0;
  ForEachTable(data, [&](SavableTable table, std::uint16_t count, const IdArray& ids, const auto& values) {
    CheckTable(table, count, ids, values);
    using V = TableValue<decltype(values)>;
    // The count plus two bytes per id: an int table with 3 entries takes 2 + 6 here and 12 below,
    // 20 in all.
    size += 2 + std::size_t{count} * 2;
    if constexpr (std::is_same_v<V, std::string>) {
      // With a count of 0 the array may be null, as CheckTable lets it through.
      if (count > 0) size += values->EncodedSize(count);
    } else {
      size += std::size_t{count} * FixedSize<V>();
    }
  });
  return size;
}

std::size_t SavableFormat::FileSize(std::size_t encodedSize) {
  // 256 encoded bytes stay at 256; 257 give 512.
  std::size_t size = kMinFileSize;
  while (size < encodedSize) size *= 2;
  return size;
}

Bytes SavableFormat::Encode(const DataSource& data) {
  const std::size_t encoded = EncodedSize(data);
  Bytes out;
  out.resize(FileSize(encoded));  // left as it is: every byte is written below
  std::uint8_t* p = out.data();
  ForEachTable(data, [&](SavableTable, std::uint16_t count, const IdArray& ids, const auto& values) {
    p = Put(p, count);
    if (count == 0) return;  // a table set never given arrays holds only empty tables
    // Values go before ids, as Walk reads them back.
    p = PutValues(p, *values, count);
    p = PutValues(p, *ids, count);
  });
  MF_ASSERT(static_cast<std::size_t>(p - out.data()) == encoded, "encoded size and encoding disagree");
  std::memset(p, 0, out.size() - encoded);
  return out;
}

DataSource& SavableFormat::Decode(std::span<const std::uint8_t> bytes, DataSource& out) {
  DataSource loaded;
  Walk(bytes, loaded);
  loaded.EnsureArrays();
  out = std::move(loaded);
  return out;
}

std::size_t SavableFormat::DecodedLength(std::span<const std::uint8_t> bytes) {
  // The tables are decoded in full and thrown away, so this costs as much as Decode.
  DataSource scratch;
  return Walk(bytes, scratch);
}

std::array<std::uint16_t, kSavableTableCount> SavableFormat::Counts(std::span<const std::uint8_t> bytes) noexcept {
  std::array<std::uint16_t, kSavableTableCount> counts{};
  // Bytes per value in file order. Texts have 0 because they vary in length; they must not reach
  // skip, which divides by the width.
  static constexpr std::size_t kFixedSize[kSavableTableCount] = {4, 4, 8, 8, 4, 8, 0, 12};
  const std::size_t size = bytes.size();
  std::size_t p = 0;
  // Skipping n values of `width` bytes: only whole values are read, as the readers do.
  auto skip = [&](std::size_t n, std::size_t width) { p += std::min(n, (size - p) / width) * width; };
  for (int t = 0; t < kSavableTableCount; ++t) {
    // No step below moves p past size, so size - p cannot wrap around.
    if (size - p < 2) break;  // this count and every later one read as 0
    const std::uint16_t count = static_cast<std::uint16_t>(bytes[p] | bytes[p + 1] << 8);
    counts[static_cast<std::size_t>(t)] = count;
    p += 2;
    if (static_cast<SavableTable>(t) == SavableTable::String) {
      // Data that ends between two texts ends the loop without an error, and the later counts stay
      // 0; data that ends inside a length or a text returns at once.
      for (std::size_t i = 0; i < count && p < size; ++i) {
        std::uint64_t length = 0;
        std::size_t n = 0;
        for (;; ++n) {
          if (n == 10 || p + n == size) return counts;  // a length that does not load
          // Each byte adds 7 bits, lowest first, and a set top bit means another follows: AC 02
          // gives 44 + (2 << 7) = 300.
          length |= static_cast<std::uint64_t>(bytes[p + n] & 0x7F) << (7 * n);
          if ((bytes[p + n] & 0x80) == 0) break;
        }
        p += n + 1;
        // Comparing with what is left before adding keeps a huge length from overflowing p.
        if (length > size - p) return counts;
        p += static_cast<std::size_t>(length);
      }
    } else if (static_cast<SavableTable>(t) == SavableTable::Vector3) {
      // With count 3 and 30 bytes left, two vectors are skipped and 6 bytes remain, so the walk
      // stops. With exactly 24 left, p reaches the end and the missing vector is no error.
      const std::size_t whole = std::min<std::size_t>(count, (size - p) / 12);
      p += whole * 12;
      if (whole < count && p < size) return counts;  // a vector cut short does not load
    } else {
      // With three 4-byte values due and 10 bytes left, two are skipped, and the remaining 2 bytes
      // are then taken as an id.
      skip(count, kFixedSize[t]);
    }
    skip(count, 2);
  }
  return counts;
}

}  // namespace Template
