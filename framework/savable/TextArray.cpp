#include "framework/savable/TextArray.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "framework/savable/SavableLoadError.h"
#include "framework/savable/Utf8Text.h"

namespace Template {
namespace {

// Ten groups of 7 bits hold any 64-bit length; a longer length is not one an encoder writes.
constexpr int kMaxLengthBytes = 10;
// Dead bytes below this are never worth a compaction.
constexpr std::size_t kCompactAbove = 4096;

std::size_t PrefixSize(std::uint64_t length) {
  std::size_t n = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++n;
  }
  return n;
}

std::uint8_t* PutPrefix(std::uint8_t* p, std::uint64_t length) {
  while (length >= 0x80) {
    *p++ = static_cast<std::uint8_t>(length | 0x80);
    length >>= 7;
  }
  *p++ = static_cast<std::uint8_t>(length);
  return p;
}

// A length prefix in the block: written by this class, so well formed.
std::uint64_t BlockLength(const std::uint8_t* p, std::size_t& n) {
  if (p[0] < 0x80) {
    n = 1;
    return p[0];
  }
  std::uint64_t length = 0;
  std::size_t i = 0;
  for (;; ++i) {
    length |= static_cast<std::uint64_t>(p[i] & 0x7F) << (7 * i);
    if ((p[i] & 0x80) == 0) break;
  }
  n = i + 1;
  return length;
}

bool IsInside(const std::uint8_t* block, std::size_t capacity, const char* p) {
  const auto* q = reinterpret_cast<const std::uint8_t*>(p);
  return block != nullptr && std::greater_equal<>()(q, block) && std::less<>()(q, block + capacity);
}

}  // namespace

TextArray::TextArray(std::initializer_list<std::string_view> texts) {
  std::size_t bytes = 0;
  for (std::string_view t : texts) bytes += PrefixSize(t.size()) + t.size();
  reserve(texts.size(), bytes);
  for (std::string_view t : texts) push_back(t);
}

TextArray::TextArray(const TextArray& other) : TextArray(other.Compacted(other.size(), other.size(), 0)) {}

TextArray& TextArray::operator=(const TextArray& other) {
  if (this != &other) *this = other.Compacted(other.size(), other.size(), 0);
  return *this;
}

TextArray::TextArray(TextArray&& other) noexcept
    : _block(std::move(other._block)),
      _used(std::exchange(other._used, 0)),
      _capacity(std::exchange(other._capacity, 0)),
      _starts(std::move(other._starts)),
      _dead(std::exchange(other._dead, 0)),
      _inOrder(std::exchange(other._inOrder, true)) {
  other._starts.clear();
}

TextArray& TextArray::operator=(TextArray&& other) noexcept {
  if (this != &other) {
    _block = std::move(other._block);
    _used = std::exchange(other._used, 0);
    _capacity = std::exchange(other._capacity, 0);
    _starts = std::move(other._starts);
    other._starts.clear();
    _dead = std::exchange(other._dead, 0);
    _inOrder = std::exchange(other._inOrder, true);
  }
  return *this;
}

std::string_view TextArray::TextAt(std::size_t start) const {
  const std::uint8_t* p = _block.get() + start;
  std::size_t n;
  const std::uint64_t length = BlockLength(p, n);
  return {reinterpret_cast<const char*>(p + n), static_cast<std::size_t>(length)};
}

std::size_t TextArray::EntrySizeAt(std::size_t start) const {
  std::size_t n;
  const std::uint64_t length = BlockLength(_block.get() + start, n);
  return n + static_cast<std::size_t>(length);
}

void TextArray::Grow(std::size_t extra) {
  if (_capacity - _used >= extra) return;
  const std::size_t capacity = std::max(_used + extra, _capacity + _capacity / 2 + 64);
  auto block = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  if (_used > 0) std::memcpy(block.get(), _block.get(), _used);
  _block = std::move(block);
  _capacity = capacity;
}

void TextArray::reserve(std::size_t count, std::size_t textBytes) {
  _starts.reserve(count);
  Grow(textBytes);
}

void TextArray::Append(std::string_view text) {
  Grow(PrefixSize(text.size()) + text.size());
  std::uint8_t* p = PutPrefix(_block.get() + _used, text.size());
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  _used = static_cast<std::size_t>(p - _block.get()) + text.size();
}

void TextArray::push_back(std::string_view text) {
  if (IsInside(_block.get(), _capacity, text.data())) {
    const std::string own(text);  // the block may move while it grows
    push_back(own);
    return;
  }
  // Entries in order end at _used, so an appended entry keeps them in order.
  _starts.push_back(_used);
  Append(text);
}

void TextArray::Set(std::size_t i, std::string_view text) {
  if (IsInside(_block.get(), _capacity, text.data())) {
    const std::string own(text);
    Set(i, own);
    return;
  }
  const std::size_t start = _starts[i];
  const std::size_t old = EntrySizeAt(start);
  if (PrefixSize(text.size()) + text.size() == old) {
    std::uint8_t* p = PutPrefix(_block.get() + start, text.size());
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    return;
  }
  _starts[i] = _used;
  Append(text);
  _dead += old;
  _inOrder = false;
  if (_dead > kCompactAbove && _dead > _used - _dead) *this = Compacted(size(), size(), 0);
}

TextArray TextArray::Compacted(std::size_t n, std::size_t skip, std::size_t spareBytes) const {
  TextArray out;
  const std::size_t count = n - (skip < n ? 1 : 0);
  out._starts.reserve(count + (spareBytes > 0 ? 1 : 0));
  if (_inOrder) {
    // One or two copies of whole runs; the offsets after a removed entry move down by its size.
    const std::size_t end = n < size() ? _starts[n] : _used;
    const std::size_t cutFrom = skip < n ? _starts[skip] : end;
    const std::size_t cutTo = skip < n ? cutFrom + EntrySizeAt(cutFrom) : end;
    const std::size_t bytes = end - (cutTo - cutFrom);
    out.Grow(bytes + spareBytes);
    if (cutFrom > 0) std::memcpy(out._block.get(), _block.get(), cutFrom);
    if (end > cutTo) std::memcpy(out._block.get() + cutFrom, _block.get() + cutTo, end - cutTo);
    out._used = bytes;
    const std::size_t removed = cutTo - cutFrom;
    for (std::size_t i = 0; i < n; ++i) {
      if (i == skip) continue;
      out._starts.push_back(i < skip ? _starts[i] : _starts[i] - removed);
    }
    return out;
  }
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (i != skip) bytes += EntrySizeAt(_starts[i]);
  out.Grow(bytes + spareBytes);
  for (std::size_t i = 0; i < n; ++i) {
    if (i == skip) continue;
    const std::size_t bytesOfEntry = EntrySizeAt(_starts[i]);
    out._starts.push_back(out._used);
    std::memcpy(out._block.get() + out._used, _block.get() + _starts[i], bytesOfEntry);
    out._used += bytesOfEntry;
  }
  return out;
}

TextArray TextArray::FirstThen(std::size_t n, std::string_view text) const {
  TextArray out = Compacted(n, n, PrefixSize(text.size()) + text.size());
  out.push_back(text);
  return out;
}

TextArray TextArray::Without(std::size_t at) const { return Compacted(size(), at, 0); }

std::size_t TextArray::EncodedSize(std::size_t n) const {
  if (_inOrder) return n < size() ? _starts[n] : _used;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < n; ++i) bytes += EntrySizeAt(_starts[i]);
  return bytes;
}

std::uint8_t* TextArray::Encode(std::uint8_t* out, std::size_t n) const {
  if (_inOrder) {
    const std::size_t bytes = EncodedSize(n);
    if (bytes > 0) std::memcpy(out, _block.get(), bytes);
    return out + bytes;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t bytesOfEntry = EntrySizeAt(_starts[i]);
    std::memcpy(out, _block.get() + _starts[i], bytesOfEntry);
    out += bytesOfEntry;
  }
  return out;
}

std::uint64_t TextArray::ReadLength(const std::uint8_t* p, std::size_t left, std::size_t offset, std::size_t& n) {
  std::uint64_t length = 0;
  for (std::size_t i = 0;; ++i) {
    if (i == kMaxLengthBytes)
      throw SavableLoadError("a text's length runs on for more than " + std::to_string(kMaxLengthBytes) + " bytes", offset);
    if (i == left) throw SavableLoadError("end of data inside a text's length", offset);
    const std::uint8_t b = p[i];
    length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      n = i + 1;
      return length;
    }
  }
}

// A prefix of more than one byte, or a text that runs past the end: the walk's rare steps, kept
// out of its loop. Returns where the next text begins.
std::size_t TextArray::DecodeLongStep(const std::uint8_t* base, std::size_t avail, std::size_t p, std::size_t offset,
                                      bool& longPrefix) {
  std::size_t n = 1;
  std::uint64_t length = base[p];
  if (length >= 0x80) {
    length = ReadLength(base + p, avail - p, offset + p, n);
    longPrefix |= n > PrefixSize(length);
  }
  // Checked before anything is allocated, so a forged length costs nothing.
  if (length > avail - p - n)
    throw SavableLoadError("end of data: a text of " + std::to_string(length) + " bytes, but only " +
                               std::to_string(avail - p - n) + " remain",
                           offset + p);
  return p + n + static_cast<std::size_t>(length);
}

namespace {
// The walk's common step: a one-byte prefix and a text that fits. Moves p past the text.
inline bool CommonStep(const std::uint8_t* base, std::size_t avail, std::size_t& p) {
  const std::size_t length = base[p];
  if (length >= 0x80 || length >= avail - p) return false;
  p += length + 1;
  return true;
}
// Entries walked before the second walk is placed; tables below this size are walked alone.
constexpr std::size_t kHead = 64;
constexpr std::size_t kTwoWalksFrom = 4096;
}  // namespace

// The offsets of the texts that lie in the data, checked against its end. Each step waits for
// the byte it reads, so one walk is a chain of dependent loads. For a large table a second walk
// starts from a guess at the middle of what is left, and the processor runs the two chains side
// by side. The guess lands inside some text, but each of its steps is a step of the file's
// walk from wherever it stands, so once it lands on a length prefix it stays on them: the first
// walk, arriving where the second one stepped, takes the second one's offsets from there on.
// Only the first walk's own steps check lengths and throw, and the second walk takes common
// steps only, so the result is the one-walk result.
std::size_t TextArray::Walk(const std::uint8_t* base, std::size_t avail, std::size_t count, std::size_t offset,
                            std::size_t* starts, std::size_t& p, bool& longPrefix) {
  std::size_t i = 0;
  p = 0;
  auto step = [&] {
    starts[i] = p;
    if (!CommonStep(base, avail, p)) [[unlikely]] {
      try {
        p = DecodeLongStep(base, avail, p, offset, longPrefix);
      } catch (SavableLoadError& e) {
        e.SetEntry(i, count);
        throw;
      }
    }
    ++i;
  };
  while (i < count && i < kHead && p < avail) step();
  const std::size_t left = count - i;
  const std::size_t guess = i > 0 ? p + left / 2 * (p / i) : avail;
  if (left >= kTwoWalksFrom && guess < avail) {
    PlainVector<std::size_t> ahead;
    ahead.resize(left);  // unwritten: the second walk writes what it finds
    std::size_t* const found = ahead.data();
    std::size_t n = 0, q = guess;
    bool on = true;
    while (i < count && p < guess && p < avail) {
      step();
      if (on) {
        const std::size_t at = q;
        on = n < left && q < avail && CommonStep(base, avail, q);
        if (on) found[n++] = at;
      }
    }
    for (std::size_t j = 0; i < count && p < avail && j < n;) {
      while (j < n && found[j] < p) ++j;
      if (j < n && found[j] == p) {
        const std::size_t take = std::min(n - j, count - i);
        std::memcpy(starts + i, found + j, take * sizeof(std::size_t));
        i += take;
        const std::size_t last = found[j + take - 1];
        p = last + 1 + base[last];  // the common step the second walk took from there
        break;
      }
      step();
    }
  }
  while (i < count && p < avail) step();
  return i;
}

TextArray TextArray::Decode(std::span<const std::uint8_t> data, std::size_t count, std::size_t offset, std::size_t& consumed) {
  TextArray out;
  out._starts.resize(count);  // unwritten (PlainVector): the walk and the empty rest write them all
  std::size_t* const starts = out._starts.data();
  const std::uint8_t* const base = data.data();
  const std::size_t avail = data.size();
  bool longPrefix = false;  // a prefix of more bytes than its length needs
  std::size_t p = 0;
  const std::size_t i = Walk(base, avail, count, offset, starts, p, longPrefix);
  const std::size_t read = i;

  // An all-ASCII run holds only one-byte prefixes and valid texts; otherwise each text is looked
  // at, and one that is ill-formed or has a long prefix is stored again, sanitised, at the end.
  std::vector<std::pair<std::size_t, std::string>> redo;
  std::size_t extra = count - read;  // a zero length for each empty text after the end
  if (longPrefix || !Utf8Text::IsAscii({reinterpret_cast<const char*>(base), p})) {
    for (std::size_t k = 0; k < read; ++k) {
      const std::size_t start = starts[k];
      std::size_t n;
      const std::uint64_t length = ReadLength(base + start, p - start, offset + start, n);
      const std::string_view text(reinterpret_cast<const char*>(base + start + n), static_cast<std::size_t>(length));
      if (n > PrefixSize(length) || !Utf8Text::IsValid(text)) {
        redo.emplace_back(k, Utf8Text::Sanitize(text));
        extra += PrefixSize(redo.back().second.size()) + redo.back().second.size();
      }
    }
  }

  out.Grow(p + extra);
  if (p > 0) std::memcpy(out._block.get(), base, p);
  out._used = p;
  for (auto& [k, text] : redo) {
    out._dead += out.EntrySizeAt(starts[k]);
    starts[k] = out._used;
    out.Append(text);
    out._inOrder = false;
  }
  for (std::size_t k = read; k < count; ++k) {
    starts[k] = out._used;
    out._block[out._used++] = 0;
  }
  consumed = p;
  return out;
}

bool operator==(const TextArray& a, const TextArray& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace Template
