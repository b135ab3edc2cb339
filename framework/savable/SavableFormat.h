#pragma once
// The savable file: the eight tables back to back in file order (int, uint, long, ulong, float,
// double, text, vector), each a 16-bit count, the values, then the 16-bit ids; little-endian.
// Texts are a 7-bit variable-length byte count and UTF-8; vectors three binary32. The file is
// zero-filled up to the smallest 256 x 2^k bytes that holds the tables; readers ignore the tail.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/savable/Bytes.h"
#include "framework/savable/DataSource.h"

namespace Template {

class SavableFormat {
 public:
  static constexpr std::size_t kMinFileSize = 256;

  // Bytes taken by the encoded tables, without the zero tail. Throws std::runtime_error for a
  // table set whose counts exceed their arrays (it cannot be encoded).
  static std::size_t EncodedSize(const DataSource& data);
  // The smallest 256 x 2^k that holds `encodedSize` bytes.
  static std::size_t FileSize(std::size_t encodedSize);

  // The whole file, tail included. Throws as EncodedSize does.
  static Bytes Encode(const DataSource& data);

  // Loads a file's bytes under the readers' rules (see ByteReaders.h); every array is present
  // afterwards. Throws SavableLoadError, leaving `out` as it was. Returns `out`.
  static DataSource& Decode(std::span<const std::uint8_t> bytes, DataSource& out);
  // Bytes the tables took when `bytes` was decoded (where the zero tail begins); same rules.
  static std::size_t DecodedLength(std::span<const std::uint8_t> bytes);

  // The eight counts as Decode reads them, in file order, from a walk over the file that skips
  // values and ids and allocates nothing. Where Decode would throw (a text or vector running past
  // the end), the walk stops and the later counts are 0.
  static std::array<std::uint16_t, kSavableTableCount> Counts(std::span<const std::uint8_t> bytes) noexcept;
};

}  // namespace Template
