#include "framework/savable/Utf8Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Template {
namespace {

// Length of the well-formed sequence at `p` (1 to 4), or 0 with `bad` set to the length of the
// maximal ill-formed subpart (at least 1).
std::size_t SequenceAt(const unsigned char* p, std::size_t left, std::size_t& bad) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return 1;
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    if (b0 == 0xE0) lo = 0xA0;       // no overlong forms
    else if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    if (b0 == 0xF0) lo = 0x90;
    else if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (i >= left) {
      bad = i;
      return 0;
    }
    const unsigned char b = p[i];
    const unsigned char l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
    if (b < l || b > h) {
      bad = i;
      return 0;
    }
  }
  return need;
}

}  // namespace

bool Utf8Text::IsAscii(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0, n = bytes.size();
  // 64 bytes a turn into four independent ORs of 16-byte vectors, checked every 4 KiB: no chain
  // of dependent steps, and an early answer for a text that is not ASCII.
  using Chunk = std::uint64_t __attribute__((vector_size(16)));
  while (i + 64 <= n) {
    Chunk a{}, b{}, c{}, d{};
    const std::size_t end = std::min(n - 63, i + 4096);
    for (; i < end; i += 64) {
      Chunk w[4];
      std::memcpy(w, p + i, 64);
      a |= w[0];
      b |= w[1];
      c |= w[2];
      d |= w[3];
    }
    const Chunk all = a | b | c | d;
    if ((all[0] | all[1]) & 0x8080808080808080ull) return false;
  }
  unsigned char any = 0;
  for (; i < n; ++i) any |= p[i];
  return (any & 0x80) == 0;
}

bool Utf8Text::IsValid(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0, n = bytes.size();
  // Texts are mostly ASCII: eight bytes at a time while no top bit is set.
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) break;
    i += 8;
  }
  while (i < n) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    std::size_t bad = 0;
    std::size_t len = SequenceAt(p + i, n - i, bad);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Utf8Text::Sanitize(std::string_view bytes) {
  if (IsValid(bytes)) return std::string(bytes);
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size() + 8);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0, n = bytes.size();
  while (i < n) {
    std::size_t bad = 0;
    std::size_t len = SequenceAt(p + i, n - i, bad);
    if (len > 0) {
      out.append(bytes.data() + i, len);
      i += len;
    } else {
      out.append(kReplacement, 3);
      i += bad;
    }
  }
  return out;
}

}  // namespace Template
