#pragma once
// The number texts of the game's en-US culture, written out by rule rather than asked of a
// locale, so they read the same on every machine: "." before decimals, "," between groups of
// three digits, "$" in front of money, "-" in front of negatives ("-$1,234"), "NaN", "∞", "-∞".

#include <cstdint>
#include <string>

namespace Template::NumberFormat {

// A float's default text: the shortest digits that read back as the same float, in fixed form
// unless its exponent is 9 or more (and beyond its digit count) or below -4: "0.1", "123456790",
// "1E+10", "1E-05", "-0".
std::string FormatFloat(float value);

// A double's default text: 15 significant digits, trailing zeros dropped, in fixed form unless
// its exponent is 15 or more or below -4: "62.0833333333333", "1E+15".
std::string FormatDouble(double value);

// Currency with no decimals: "$1,234,567", "-$1,234".
std::string FormatCurrency(int64_t whole);

// A scaled one-decimal money text: value / 10^(3 * groups) rounded to one decimal place, halves
// away from zero, between "$" and the letter: groups 3 and 'B' give "$1.5B" for 1.5e9.
// A float is taken as its shortest decimal form (see FormatFloat), so 1.15e9 gives $1.2B as
// written, not the $1.1B of its binary value 1,149,999,872.
std::string FormatScaled(float value, int groups, char letter);
std::string FormatScaled(int64_t value, int groups, char letter);

}  // namespace Template::NumberFormat
