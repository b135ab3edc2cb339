#pragma once
// The readers of the savable file, over one shared cursor. Rules for a file cut short:
// - a fixed-width value (16, 32 or 64 bits) is read only if all its bytes are there; otherwise
//   the reader consumes nothing and yields 0;
// - a text or a vector is read if at least one byte remains (else "" or the zero vector); one
//   that then runs past the end throws SavableLoadError.
// The readers are final and inline, so the loader's loops over them compile to plain loads.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"
#include "framework/savable/IByteReader.h"
#include "framework/savable/TextArray.h"

namespace Template {

// The shared cursor over the loaded bytes; every typed reader advances it.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

  std::size_t Position() const { return _position; }
  std::size_t Remaining() const { return _bytes.size() - _position; }
  std::size_t Size() const { return _bytes.size(); }
  const std::uint8_t* Current() const { return _bytes.data() + _position; }
  void Skip(std::size_t n) { _position += n; }

  // Little-endian unsigned of N bytes at the cursor; the caller has checked Remaining().
  template <class U>
  U TakeLittleEndian() {
    const std::uint8_t* p = Current();
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(p[i]) << (8 * i);
    _position += sizeof(U);
    return v;
  }

 private:
  std::span<const std::uint8_t> _bytes;
  std::size_t _position = 0;
};

template <std::size_t N>
using UnsignedOfSize = std::conditional_t<N == 2, std::uint16_t,
                       std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>;

// Integers and floats of 2, 4 or 8 bytes, little-endian; floats by their IEEE 754 bits.
template <class T>
class FixedWidthReader final : public IByteReader<T> {
 public:
  explicit FixedWidthReader(BinaryReader& bytes) : _bytes(bytes) {}

  bool IsAbleToRead() const override { return _bytes.Remaining() >= sizeof(T); }
  T Read() override {
    if (!IsAbleToRead()) return T{};
    return std::bit_cast<T>(_bytes.TakeLittleEndian<UnsignedOfSize<sizeof(T)>>());
  }
  // Reads up to n values that lie wholly inside the data into `out`; returns how many. What is
  // left would read as 0 one by one, so the caller's zero-filled rest is the same result.
  std::size_t ReadMany(T* out, std::size_t n) {
    const std::size_t fit = std::min(n, _bytes.Remaining() / sizeof(T));
    if (fit == 0) return 0;  // an empty file has no data pointer to copy from
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, _bytes.Current(), fit * sizeof(T));
      _bytes.Skip(fit * sizeof(T));
    } else {
      for (std::size_t i = 0; i < fit; ++i) out[i] = Read();
    }
    return fit;
  }

 private:
  BinaryReader& _bytes;
};

using UShortReader = FixedWidthReader<std::uint16_t>;  // counts and ids
using IntReader = FixedWidthReader<std::int32_t>;
using UIntReader = FixedWidthReader<std::uint32_t>;
using LongReader = FixedWidthReader<std::int64_t>;
using ULongReader = FixedWidthReader<std::uint64_t>;
using FloatReader = FixedWidthReader<float>;
using DoubleReader = FixedWidthReader<double>;

// A length in bytes (7 bits a byte, least significant group first), then that many UTF-8 bytes.
// Ill-formed UTF-8 becomes U+FFFD.
class StringReader final : public IByteReader<std::string> {
 public:
  explicit StringReader(BinaryReader& bytes) : _bytes(bytes) {}

  bool IsAbleToRead() const override { return _bytes.Remaining() >= 1; }
  std::string Read() override;
  // Reads n texts into `out` in one walk and one copy of their bytes (TextArray::Decode); an
  // error carries the entry's place.
  void ReadMany(TextArray& out, std::size_t n);

 private:
  BinaryReader& _bytes;
};

// x, y, z as three binary32.
class VectorReader final : public IByteReader<engine::Vector3> {
 public:
  explicit VectorReader(BinaryReader& bytes) : _bytes(bytes) {}

  bool IsAbleToRead() const override { return _bytes.Remaining() >= 1; }
  engine::Vector3 Read() override;
  // Reads up to n whole vectors; the rest, read one by one, follows the rules above.
  std::size_t ReadMany(engine::Vector3* out, std::size_t n);

 private:
  BinaryReader& _bytes;
};

// The reader of a table's value type.
template <class T>
struct ReaderOf {
  using type = FixedWidthReader<T>;
};
template <>
struct ReaderOf<std::string> {
  using type = StringReader;
};
template <>
struct ReaderOf<engine::Vector3> {
  using type = VectorReader;
};

}  // namespace Template
