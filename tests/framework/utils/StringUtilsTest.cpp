/*
 * Holds the money abbreviation and duration texts to their exact characters. ToKMB has two styles:
 * large amounts are divided by their unit and rounded to one decimal after a point, while
 * thousands and millions are cut from the grouped currency text, so a comma stands before the last
 * digit. The float and int overloads are tested apart because they place 1,000,000,000 in
 * different rows. The duration test runs five formatters over the same seconds, so their common
 * rounding and their differences show side by side.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/utils/StringUtils.h"

using namespace Template;

namespace {

struct FloatCase {
  float num;
  const char* text;
};

struct IntCase {
  int num;
  const char* text;
};

// Steps to the neighbouring float, the smallest input that lies beyond a strict threshold.
float Above(float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); }

}  // namespace

TEST(StringUtilsToKMB, FloatRowsOfTheTableAndTheirEdges) {
  // The M row drops the last six characters of the currency text and the K row the last two:
  // $1,234,567 becomes $1,2M and $1,235 becomes $1,2K. Cutting does not round, so 999999 gives
  // $999,9K. Below the K row the amount is floored, which turns -5.5 into -6 with the sign after
  // the dollar.
  const std::vector<FloatCase> cases = {
      {2.5e36f, "$2.5W"},
      {5e14f, "$0.5Q"},
      {2e11f, "$0.2T"},
      {1.5e9f, "$1.5B"},
      {5e10f, "$50.0B"},
      {1234567.0f, "$1,2M"},
      {1234.5f, "$1,2K"},  // the currency text is $1,235
      {999.0f, "$999"},
      {-5.5f, "$-6"},
      {999.5f, "$1,0K"},
      {1e9f, "$1,000,0M"},  // not beyond 1e9: the M row cuts $1,000,000,000
      {-1e9f, "-$1,000,0M"},
      {0.0f, "$0"},
      {0.5f, "$0"},
      {-0.5f, "$-1"},
      {999999.0f, "$999,9K"},
      {999999.5f, "$1,0M"},
      {1e6f, "$1,0M"},
      {-1234.5f, "-$1,2K"},
      {-1234567.0f, "-$1,2M"},
      {12345.6f, "$12,3K"},
      {std::numeric_limits<float>::max(), "$340.3W"},
      {-std::numeric_limits<float>::max(), "-$340.3W"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::ToKMB(c.num), c.text) << c.num;
}

// 999.25 lies above 999 and so would reach the K row, but its text $999 has no group to cut.
// 999999.4375 is the last float before rounding carries to $1,000,000.
TEST(StringUtilsToKMB, AmountsThatRoundDownToTheTierBoundaryTakeTheRowBelow) {
  // The currency text of these rounds to $999 or $999,999; cutting it would leave "$9K", "$9M".
  const std::vector<FloatCase> cases = {
      {999.25f, "$999"},         {Above(999.0f), "$999"},   {999.4999f, "$999"},  {999999.25f, "$999,9K"},
      {999999.4375f, "$999,9K"}, {-999999.25f, "-$999,9K"}, {-999.25f, "$-1000"},  // the bottom row floors
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::ToKMB(c.num), c.text) << c.num;
}

TEST(StringUtilsToKMB, ScaledFormsRoundTheWrittenDecimalHalfAwayFromZero) {
  // 1.15e9 is rounded from its short decimal form, 1.15, not from the slightly smaller stored
  // value, which would give 1.1. 9.995e10 becomes 99.95 and carries to 100.0 without moving up to
  // T.
  const std::vector<FloatCase> cases = {
      {1.25e9f, "$1.3B"}, {-1.25e9f, "-$1.3B"},   {1.15e9f, "$1.2B"},  // its binary value is 1,149,999,872
      {1.14e9f, "$1.1B"}, {9.995e10f, "$100.0B"}, {Above(1e9f), "$1.0B"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::ToKMB(c.num), c.text) << c.num;
}

TEST(StringUtilsToKMB, EveryScaledTierBoundaryInBothSigns) {
  struct Boundary {
    float threshold;
    const char* at;     // the threshold itself: still the tier below
    const char* above;  // the next float: this tier, at a tenth of its unit
  };
  // A threshold is a tenth of the upper unit and the comparison is strict: 1e11 is still $100.0B,
  // and the next float is $0.1T.
  const std::vector<Boundary> boundaries = {
      {1e35f, "$100.0E", "$0.1W"}, {1e32f, "$100.0Y", "$0.1E"}, {1e29f, "$100.0Z", "$0.1Y"},
      {1e26f, "$100.0L", "$0.1Z"}, {1e23f, "$100.0A", "$0.1L"}, {1e20f, "$100.0P", "$0.1A"},
      {1e17f, "$100.0Q", "$0.1P"}, {1e14f, "$100.0T", "$0.1Q"}, {1e11f, "$100.0B", "$0.1T"},
  };
  for (const auto& b : boundaries) {
    EXPECT_EQ(StringUtils::ToKMB(b.threshold), b.at) << b.threshold;
    EXPECT_EQ(StringUtils::ToKMB(Above(b.threshold)), b.above) << b.threshold;
    EXPECT_EQ(StringUtils::ToKMB(-b.threshold), std::string("-") + b.at) << b.threshold;
    EXPECT_EQ(StringUtils::ToKMB(-Above(b.threshold)), std::string("-") + b.above) << b.threshold;
  }
}

TEST(StringUtilsToKMB, FloatsThatAreNotNumbersReadAsTheirSymbols) {
  EXPECT_EQ(StringUtils::ToKMB(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(StringUtils::ToKMB(std::numeric_limits<float>::infinity()), "∞");
  EXPECT_EQ(StringUtils::ToKMB(-std::numeric_limits<float>::infinity()), "-∞");
}

TEST(StringUtilsToKMB, IntRowsAndTierBoundariesInBothSigns) {
  // Unlike in the float overload, 1,000,000,000 already belongs to the B row. That row rounds, so
  // 1950000000 gives 2.0, while K and M cut, so 1999 gives $1,9K. INT_MIN cannot be negated as an
  // int, yet must still read -$2.1B.
  const std::vector<IntCase> cases = {
      {1000000000, "$1.0B"},
      {2147483647, "$2.1B"},
      {1000000, "$1,0M"},
      {2500000, "$2,5M"},
      {999999999, "$999,9M"},
      {1000, "$1,0K"},
      {12345, "$12,3K"},
      {999999, "$999,9K"},
      {0, "$0"},
      {20, "$20"},
      {-999, "$-999"},
      {999, "$999"},
      {-1000, "-$1,0K"},
      {-999999, "-$999,9K"},
      {-1000000, "-$1,0M"},
      {-999999999, "-$999,9M"},
      {-1000000000, "-$1.0B"},
      {INT_MIN, "-$2.1B"},
      {1950000000, "$2.0B"},
      {1949999999, "$1.9B"},
      {-1950000000, "-$2.0B"},
      {1999, "$1,9K"},
      {1999999, "$1,9M"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::ToKMB(c.num), c.text) << c.num;
}

TEST(StringUtilsDurations, AllFiveFormsOverTheEdgesOfMinutesHoursAndDays) {
  struct Case {
    float seconds;
    const char* oneLine;
    const char* hourMinutes;
    const char* withSeconds;
    const char* twoLines;
    const char* minutes;
  };
  // Seconds are first rounded to milliseconds, so 59.9994 stays at 59 seconds and 59.9995 becomes
  // a full minute. Whole days drop out of the clock forms but not out of the minute count: 90000
  // seconds is 25 hours, shown as 01:00 and as 1500 minutes. Positive spans under a minute read 1
  // minute. In negative spans the parts carry their own sign, so among the clock forms -30 shows
  // it only in the seconds.
  const std::vector<Case> cases = {
      {3725.0f, "01:02", "01H:02m", "01:02:05", "01 Hours \n 02 Minutes", "62.0833333333333 minutes"},
      {0.0f, "00:00", "00H:00m", "00:00:00", "00 Hours \n 00 Minutes", "0 minutes"},
      {30.0f, "00:00", "00H:00m", "00:00:30", "00 Hours \n 00 Minutes", "1 minute"},
      {59.9994f, "00:00", "00H:00m", "00:00:59", "00 Hours \n 00 Minutes", "1 minute"},
      {59.9995f, "00:01", "00H:01m", "00:01:00", "00 Hours \n 01 Minutes", "1 minutes"},
      {60.0f, "00:01", "00H:01m", "00:01:00", "00 Hours \n 01 Minutes", "1 minutes"},
      {150.0f, "00:02", "00H:02m", "00:02:30", "00 Hours \n 02 Minutes", "2.5 minutes"},
      {3599.9995f, "01:00", "01H:00m", "01:00:00", "01 Hours \n 00 Minutes", "60 minutes"},
      {86400.0f, "00:00", "00H:00m", "00:00:00", "00 Hours \n 00 Minutes", "1440 minutes"},
      {90000.0f, "01:00", "01H:00m", "01:00:00", "01 Hours \n 00 Minutes", "1500 minutes"},
      {0.0005f, "00:00", "00H:00m", "00:00:00", "00 Hours \n 00 Minutes", "1 minute"},  // 1 ms
      {-3725.0f, "-01:-02", "-01H:-02m", "-01:-02:-05", "-01 Hours \n -02 Minutes", "-62.0833333333333 minutes"},
      {-30.0f, "00:00", "00H:00m", "00:00:-30", "00 Hours \n 00 Minutes", "-0.5 minutes"},
      // Beyond the longest span held, the components of that span.
      {1e30f, "02:48", "02H:48m", "02:48:05", "02 Hours \n 48 Minutes", "15372286728.0913 minutes"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00", "00H:00m", "00:00:00", "00 Hours \n 00 Minutes", "0 minutes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(StringUtils::ToDateFromSecondsOneLine(c.seconds), c.oneLine);
    EXPECT_EQ(StringUtils::ToDateHourMinutes_Format1(c.seconds), c.hourMinutes);
    EXPECT_EQ(StringUtils::ToDateFromSecondsOneLineWithSeconds(c.seconds), c.withSeconds);
    EXPECT_EQ(StringUtils::ToDateFromSecondsTwoLines(c.seconds), c.twoLines);
    EXPECT_EQ(StringUtils::ToDateMinutes_Format1(c.seconds), c.minutes);
  }
}
