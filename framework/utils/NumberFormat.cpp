#include "framework/utils/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Template::NumberFormat {
namespace {

// A decimal number as a digit buffer: value = 0.d1 d2 d3 ... × 10^scale. Rounding on the digits
// themselves keeps halves exact (1.25 stays a half, where a binary division might not).
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty for zero
  int scale = 0;
};

void Trim(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  d.digits.erase(0, lead);
  d.scale -= static_cast<int>(lead);
}

// Parses the "-d.ddde+XX" that std::to_chars writes in scientific form.
Decimal FromScientific(const char* first, const char* last) {
  Decimal d;
  const char* p = first;
  if (p < last && *p == '-') {
    d.negative = true;
    ++p;
  }
  while (p < last && *p != 'e') {
    if (*p != '.') d.digits.push_back(*p);
    ++p;
  }
  int exponent = 0;
  if (p < last) {
    ++p;  // 'e'
    if (p < last && *p == '+') ++p;
    std::from_chars(p, last, exponent);
  }
  d.scale = exponent + 1;
  Trim(d);
  return d;
}

Decimal FromFloat(float value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return FromScientific(buf, res.ptr);
}

Decimal FromInteger(int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // Through unsigned, so the most negative value has a magnitude too.
  uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  d.digits = std::to_string(magnitude);
  d.scale = static_cast<int>(d.digits.size());
  Trim(d);
  return d;
}

// Rounds to `places` digits after the decimal point, halves away from zero.
void RoundToPlaces(Decimal& d, int places) {
  int keep = d.scale + places;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    }
  }
  Trim(d);
}

// The digit at `position` places after the decimal point (negative: before it).
char DigitAt(const Decimal& d, int position) {
  int index = d.scale + position - 1;
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
}

std::string IntegerPart(const Decimal& d) {
  if (d.scale <= 0) return "0";
  std::string out;
  for (int i = 0; i < d.scale; ++i) out.push_back(DigitAt(d, i - d.scale + 1));
  return out;
}

// The general form: fixed unless the decimal exponent leaves [-4, maxDigits).
std::string General(const Decimal& d, int maxDigits) {
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0";
  if (d.scale > maxDigits || d.scale < -3) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    int exponent = d.scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e.insert(e.begin(), '0');
    return out + e;
  }
  if (d.scale <= 0) return out + "0." + std::string(static_cast<size_t>(-d.scale), '0') + d.digits;
  out += IntegerPart(d);
  if (static_cast<int>(d.digits.size()) > d.scale) out += "." + d.digits.substr(static_cast<size_t>(d.scale));
  return out;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-∞" : "∞";
}

std::string Scaled(Decimal d, int groups, char letter) {
  d.scale -= 3 * groups;
  RoundToPlaces(d, 1);
  std::string out = d.negative && !d.digits.empty() ? "-$" : "$";
  out += IntegerPart(d);
  out.push_back('.');
  out.push_back(DigitAt(d, 1));
  out.push_back(letter);
  return out;
}

}  // namespace

std::string FormatFloat(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  Decimal d = FromFloat(value);
  // At least nine places before switching to the exponent form, so 60 reads "60", not "6E+01".
  return General(d, std::max(static_cast<int>(d.digits.size()), 9));
}

std::string FormatDouble(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  return General(FromScientific(buf, res.ptr), 15);
}

std::string FormatCurrency(int64_t whole) {
  Decimal d = FromInteger(whole);
  std::string digits = IntegerPart(d);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 2);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return (whole < 0 ? "-$" : "$") + grouped;
}

std::string FormatScaled(float value, int groups, char letter) {
  if (!std::isfinite(value)) return NonFinite(value);
  return Scaled(FromFloat(value), groups, letter);
}

std::string FormatScaled(int64_t value, int groups, char letter) { return Scaled(FromInteger(value), groups, letter); }

}  // namespace Template::NumberFormat
