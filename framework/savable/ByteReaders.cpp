/*
 * Decodes texts and vectors from the shared cursor, singly or in bulk. Each successful read moves
 * the cursor past what it used, so readers of different types can take turns on the same bytes. A
 * single read throws on a value cut short, while the bulk vector read stops before it and returns
 * a count.
 */
#include "framework/savable/ByteReaders.h"

#include "framework/savable/SavableLoadError.h"
#include "framework/savable/Utf8Text.h"

namespace Template {

std::string StringReader::Read() {
  if (!IsAbleToRead()) return {};
  // Taken before the length prefix is skipped, so an error points at the start of the entry.
  const std::size_t start = _bytes.Position();
  std::size_t n;
  const std::uint64_t length = TextArray::ReadLength(_bytes.Current(), _bytes.Remaining(), start, n);
  _bytes.Skip(n);
  // Checked before anything is allocated, so a forged length costs nothing.
  if (length > _bytes.Remaining())
    throw SavableLoadError("end of data: a text of " + std::to_string(length) + " bytes, but only " +
                               std::to_string(_bytes.Remaining()) + " remain",
                           start);
  // The casts lose nothing: length is by now at most Remaining(), itself a size_t.
  std::string_view text(reinterpret_cast<const char*>(_bytes.Current()), static_cast<std::size_t>(length));
  _bytes.Skip(static_cast<std::size_t>(length));
  return Utf8Text::Sanitize(text);
}

void StringReader::ReadMany(TextArray& out, std::size_t n) {
  std::size_t consumed = 0;
  out = TextArray::Decode({_bytes.Current(), _bytes.Remaining()}, n, _bytes.Position(), consumed);
  // The cursor moves only after Decode returns, so it stays put if Decode throws.
  _bytes.Skip(consumed);
}

engine::Vector3 VectorReader::Read() {
  if (!IsAbleToRead()) return {};
  if (_bytes.Remaining() < 12)
    throw SavableLoadError("end of data: a vector needs 12 bytes, but only " + std::to_string(_bytes.Remaining()) +
                               " remain",
                           _bytes.Position());
  engine::Vector3 v;
  v.x = std::bit_cast<float>(_bytes.TakeLittleEndian<std::uint32_t>());
  v.y = std::bit_cast<float>(_bytes.TakeLittleEndian<std::uint32_t>());
  v.z = std::bit_cast<float>(_bytes.TakeLittleEndian<std::uint32_t>());
  return v;
}

std::size_t VectorReader::ReadMany(engine::Vector3* out, std::size_t n) {
  static_assert(sizeof(engine::Vector3) == 12, "a vector is three packed floats");
  // With 30 bytes left and n = 5, fit is 2: 24 bytes are taken and 6 remain, on which a following
  // Read() would throw.
  const std::size_t fit = std::min(n, _bytes.Remaining() / 12);
  if (fit == 0) return 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(static_cast<void*>(out), _bytes.Current(), fit * 12);
    _bytes.Skip(fit * 12);
  } else {
    for (std::size_t i = 0; i < fit; ++i) out[i] = Read();
  }
  return fit;
}

}  // namespace Template
