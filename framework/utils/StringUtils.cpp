#include "framework/utils/StringUtils.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "framework/utils/NumberFormat.h"

namespace Template::StringUtils {
namespace {

struct ScaledTier {
  float beyond;  // single-precision threshold, compared strictly
  int groups;    // the divisor is 10^(3 * groups)
  char letter;
};

// Apart from the billions, each tier starts at a tenth of its unit (0.1T, 0.1Q...).
constexpr std::array<ScaledTier, 10> kFloatTiers{{
    {1e35f, 12, 'W'},
    {1e32f, 11, 'E'},
    {1e29f, 10, 'Y'},
    {1e26f, 9, 'Z'},
    {1e23f, 8, 'L'},
    {1e20f, 7, 'A'},
    {1e17f, 6, 'P'},
    {1e14f, 5, 'Q'},
    {1e11f, 4, 'T'},
    {1e9f, 3, 'B'},
}};

bool Beyond(double value, double threshold) { return value > threshold || value < -threshold; }

// The currency text with its last `cut` characters replaced by the letter: "$1,234" -> "$1,2K".
std::string CutCurrency(int64_t whole, size_t cut, char letter) {
  std::string text = NumberFormat::FormatCurrency(whole);
  text.resize(text.size() > cut ? text.size() - cut : 0);
  text.push_back(letter);
  return text;
}

// A time span as the whole milliseconds nearest to the seconds, halves away from zero, held to
// the range of a 64-bit count of 100 ns ticks (about 29,000 years) rather than failing beyond it.
int64_t SpanMilliseconds(float seconds) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<int64_t>::max() / 10000);
  if (std::isnan(seconds)) return 0;
  double ms = std::round(static_cast<double>(seconds) * 1000.0);
  if (ms >= kMax) return static_cast<int64_t>(kMax);
  if (ms <= -kMax) return -static_cast<int64_t>(kMax);
  return static_cast<int64_t>(ms);
}

struct SpanParts {
  int64_t hours, minutes, seconds;  // each truncated towards zero, with the span's sign
};

SpanParts Parts(float num) {
  int64_t ms = SpanMilliseconds(num);
  return {(ms / 3600000) % 24, (ms / 60000) % 60, (ms / 1000) % 60};
}

// "{0:00}": at least two digits, the sign in front ("-01").
std::string TwoDigits(int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return v < 0 ? "-" + digits : digits;
}

}  // namespace

std::string ToKMB(float num) {
  // NaN and the infinities read as their symbols alone, as a number format gives them.
  if (!std::isfinite(num)) return NumberFormat::FormatFloat(num);
  for (const ScaledTier& tier : kFloatTiers)
    if (Beyond(num, tier.beyond)) return NumberFormat::FormatScaled(num, tier.groups, tier.letter);
  // From here |num| <= 1e9, and a float's whole-number rounding is exact in a double.
  auto whole = static_cast<int64_t>(std::round(static_cast<double>(num)));
  if (Beyond(static_cast<double>(whole), 999999.0)) return CutCurrency(whole, 6, 'M');
  if (Beyond(static_cast<double>(whole), 999.0)) return CutCurrency(whole, 2, 'K');
  return "$" + std::to_string(static_cast<int64_t>(std::floor(num)));
}

std::string ToKMB(int num) {
  if (num > 999999999 || num < -999999999) return NumberFormat::FormatScaled(static_cast<int64_t>(num), 3, 'B');
  if (num > 999999 || num < -999999) return CutCurrency(num, 6, 'M');
  if (num > 999 || num < -999) return CutCurrency(num, 2, 'K');
  return "$" + std::to_string(num);
}

std::string ToDateFromSecondsOneLine(float num) {
  SpanParts p = Parts(num);
  return TwoDigits(p.hours) + ":" + TwoDigits(p.minutes);
}

std::string ToDateHourMinutes_Format1(float num) {
  SpanParts p = Parts(num);
  return TwoDigits(p.hours) + "H:" + TwoDigits(p.minutes) + "m";
}

std::string ToDateMinutes_Format1(float num) {
  double minutes = static_cast<double>(SpanMilliseconds(num)) / 60000.0;
  if (minutes > 0.0 && minutes < 1.0) return "1 minute";
  return NumberFormat::FormatDouble(minutes) + " minutes";
}

std::string ToDateFromSecondsOneLineWithSeconds(float num) {
  SpanParts p = Parts(num);
  return TwoDigits(p.hours) + ":" + TwoDigits(p.minutes) + ":" + TwoDigits(p.seconds);
}

std::string ToDateFromSecondsTwoLines(float num) {
  SpanParts p = Parts(num);
  return TwoDigits(p.hours) + " Hours \n " + TwoDigits(p.minutes) + " Minutes";
}

}  // namespace Template::StringUtils
