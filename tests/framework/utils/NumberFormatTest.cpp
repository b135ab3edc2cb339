/*
 * Pins the exact text that numbers take: floats as the shortest digits that read back as the same
 * value, doubles at fifteen significant digits, and whole amounts as grouped currency. The
 * serialisable vector and quaternion are checked here too, as their ToString writes the fields in
 * the float form and they convert to and from the engine types.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "framework/utils/NumberFormat.h"
#include "framework/utils/SerializableUtils.h"

using namespace Template;

TEST(NumberFormat, FloatsInTheirShortestForm) {
  struct Case {
    float value;
    const char* text;
  };
  // Exponent form starts at 1E+09 and below 0.0001, with at least two exponent digits. The
  // smallest denormal is about 1.4E-45 but prints as 1E-45, since one digit already identifies it.
  const std::vector<Case> cases = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {0.1f, "0.1"},
      {-1.5f, "-1.5"},
      {60.0f, "60"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {1e8f, "100000000"},
      {123456789.0f, "123456790"},  // the float is 123,456,792; these digits already read back as it
      {1e9f, "1E+09"},
      {1e10f, "1E+10"},
      {1.5e10f, "1.5E+10"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {0.000123f, "0.000123"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "∞"},
      {-std::numeric_limits<float>::infinity(), "-∞"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::FormatFloat(c.value), c.text) << c.text;
}

TEST(NumberFormat, DoublesWithFifteenSignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and prints as
  // 0.3. Exponent form starts at 1E+15, where a sixteenth digit would be needed.
  const std::vector<Case> cases = {
      {3725.0 / 60.0, "62.0833333333333"},
      {-3725.0 / 60.0, "-62.0833333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {2.5, "2.5"},
      {0.0, "0"},
      {1440.0, "1440"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.6, "1E+15"},  // rounds up into a sixteenth digit
      {1e15, "1E+15"},
      {1.0 / 60000.0, "1.66666666666667E-05"},
      {0.0001, "0.0001"},
      {1e300, "1E+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::FormatDouble(c.value), c.text) << c.text;
}

TEST(NumberFormat, CurrencyGroupsOfThree) {
  EXPECT_EQ(NumberFormat::FormatCurrency(0), "$0");
  EXPECT_EQ(NumberFormat::FormatCurrency(999), "$999");
  EXPECT_EQ(NumberFormat::FormatCurrency(1234), "$1,234");
  EXPECT_EQ(NumberFormat::FormatCurrency(1234567), "$1,234,567");
  EXPECT_EQ(NumberFormat::FormatCurrency(-100000), "-$100,000");
  // The minimum has no positive counterpart in int64_t, so negating it to get the digits would
  // overflow.
  EXPECT_EQ(NumberFormat::FormatCurrency(std::numeric_limits<int64_t>::min()), "-$9,223,372,036,854,775,808");
}

TEST(SerializableUtils, TextFormsAndConversionsFieldByField) {
  using SerializableUtils::SerializableQuaternion;
  using SerializableUtils::SerializableVector3;
  SerializableVector3 v(1.0f, 2.5f, -0.1f);
  EXPECT_EQ(v.ToString(), "[1, 2.5, -0.1]");
  engine::Vector3 ev = v;
  EXPECT_EQ(ev, engine::Vector3(1.0f, 2.5f, -0.1f));
  EXPECT_EQ(SerializableVector3(engine::Vector3{1e10f, 0.0f, 1.0f / 3.0f}).ToString(), "[1E+10, 0, 0.33333334]");

  SerializableQuaternion q = engine::Quaternion::identity();
  EXPECT_EQ(q, SerializableQuaternion(0, 0, 0, 1));
  EXPECT_EQ(q.ToString(), "[0, 0, 0, 1]");
  // Four different values, so two swapped fields would show.
  engine::Quaternion back = SerializableQuaternion(0.5f, -0.5f, 0.25f, 0.625f);
  EXPECT_EQ(back, engine::Quaternion(0.5f, -0.5f, 0.25f, 0.625f));
}
