/*
 * Converts floats, doubles, vectors and integers to text and back. The float and double functions
 * are thin wrappers over shared templates: Word picks out infinities and NaNs, Format adds the
 * finite digits, Json quotes the words, and Parse reverses Format. Parsing is strict: the whole
 * text must be consumed, and failure is an empty optional, not an exception. Nothing is kept
 * between calls.
 */
#include "app/savable/ValueText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

namespace app::savable {
namespace {

// The unsigned integer as wide as F, which std::bit_cast needs to carry a NaN's sign and payload
// unchanged.
template <class F>
using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;

template <class F>
constexpr Bits<F> DefaultNaN() {
  if constexpr (sizeof(F) == 4) return 0x7FC00000u;
  else return 0x7FF8000000000000ull;
}

// Gives an empty optional for a finite value, which tells Format and Json to write digits instead.
template <class F>
std::optional<std::string> Word(F value) {
  if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity");
  if (!std::isnan(value)) return std::nullopt;
  const Bits<F> bits = std::bit_cast<Bits<F>>(value);
  if (bits == DefaultNaN<F>()) return std::string("NaN");
  char hex[32];
  std::snprintf(hex, sizeof hex, sizeof(F) == 4 ? "NaN(0x%08llx)" : "NaN(0x%016llx)", static_cast<unsigned long long>(bits));
  return std::string(hex);
}

template <class F>
std::string Format(F value) {
  if (auto word = Word(value)) return *word;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest that reads back the same
  std::string text(buffer, result.ptr);
  // "5" and "-0" would read as integers elsewhere (and -0 lose its sign): keep them floats.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

template <class F>
std::optional<F> Parse(std::string_view text) {
  if (text == "Infinity" || text == "inf" || text == "+Infinity") return std::numeric_limits<F>::infinity();
  if (text == "-Infinity" || text == "-inf") return -std::numeric_limits<F>::infinity();
  if (text == "NaN" || text == "nan") return std::bit_cast<F>(DefaultNaN<F>());
  if (text.starts_with("NaN(0x") && text.ends_with(")")) {
    // Drops the six characters of "NaN(0x" and the closing bracket: "NaN(0x7fc00001)" has 15
    // characters, leaving 8 digits. More digits than Bits<F> can hold make from_chars fail with a
    // range error.
    std::string_view hex = text.substr(6, text.size() - 7);
    Bits<F> bits = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (ec != std::errc() || end != hex.data() + hex.size() || hex.empty()) return std::nullopt;
    const F value = std::bit_cast<F>(bits);
    // Bits that spell an ordinary number are refused: 0x3f800000 would be 1.0f.
    if (!std::isnan(value)) return std::nullopt;
    return value;
  }
  if (text.empty()) return std::nullopt;
  F value{};
  // Digits beyond F's range, such as 1e999, set ec and are refused, not turned into infinity.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars also takes "inf" and "nan(...)" spellings of its own; only ours name NaN bits.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

template <class F>
std::string Json(F value) {
  if (auto word = Word(value)) return "\"" + *word + "\"";
  return Format(value);
}

}  // namespace

std::string FormatFloat(float value) { return Format(value); }
std::string FormatDouble(double value) { return Format(value); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }

std::string FormatVector(const engine::Vector3& v) {
  return FormatFloat(v.x) + "," + FormatFloat(v.y) + "," + FormatFloat(v.z);
}

std::optional<engine::Vector3> ParseVector(std::string_view text) {
  float parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = text.find(',');
    // The first two parts must be followed by a comma and the last must not: "1,2" fails at i = 1,
    // "1,2,3,4" at i = 2.
    if ((i < 2) != (comma != std::string_view::npos)) return std::nullopt;
    auto part = ParseFloat(text.substr(0, comma));
    if (!part) return std::nullopt;
    parts[i] = *part;
    text = i < 2 ? text.substr(comma + 1) : std::string_view{};
  }
  return engine::Vector3{parts[0], parts[1], parts[2]};
}

std::string FloatJson(float value) { return Json(value); }
std::string DoubleJson(double value) { return Json(value); }

std::string TextJson(std::string_view text) {
  // Stays on one line and keeps non-ASCII characters as they are; invalid UTF-8 becomes the
  // replacement character, where the default handler would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  T value{};
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The template's body is visible only here, so another T needs its own line or its callers won't
// link.
template std::optional<std::int32_t> ParseInteger(std::string_view);
template std::optional<std::uint32_t> ParseInteger(std::string_view);
template std::optional<std::int64_t> ParseInteger(std::string_view);
template std::optional<std::uint64_t> ParseInteger(std::string_view);
template std::optional<std::uint16_t> ParseInteger(std::string_view);

}  // namespace app::savable
