#pragma once
// Short money texts ("$1,2K", "$1.5B") and clock-like duration texts ("01:02"), always in the
// en-US forms of NumberFormat.h, whatever the machine's language.

#include <string>

namespace Template::StringUtils {

// Money with a magnitude letter, from thousands (K) up to 10^36 (W). From 1e9 on (strictly
// beyond) the forms are scaled with one decimal: "$1.5B", "$0.2T". Below, the currency text is
// cut: "$1,2K" is 1.2 thousand (the comma stands where a decimal point would), "$1,000,0M" is
// the float 1e9. The K and M rows are chosen on the amount as the currency text rounds it, so
// 999.3 reads "$999" and not a cut "$9K". Amounts that round to 999 or less either way read "$"
// and their floor: "$-6" for -5.5, "$-1000" for -999.3.
std::string ToKMB(float num);
// The same on whole numbers, from K up to B: "$1,0K", "$999,9M", "$2.1B"; "$-999".
std::string ToKMB(int num);

// Durations take seconds, rounded to the millisecond. Hours exclude whole days (0..23), so
// 25 hours read 01:00; negative spans give negative components ("-01:-02").

// "01:02" for 3725 s: hours and minutes.
std::string ToDateFromSecondsOneLine(float num);
// "01H:02m" for 3725 s.
std::string ToDateHourMinutes_Format1(float num);
// "62.0833333333333 minutes" for 3725 s: total minutes in the 15-digit form; "1 minute" for a
// span strictly between 0 and 1 minute, so 60 s read "1 minutes".
std::string ToDateMinutes_Format1(float num);
// "01:02:05" for 3725 s: hours, minutes and seconds.
std::string ToDateFromSecondsOneLineWithSeconds(float num);
// "01 Hours \n 02 Minutes" for 3725 s.
std::string ToDateFromSecondsTwoLines(float num);

}  // namespace Template::StringUtils
