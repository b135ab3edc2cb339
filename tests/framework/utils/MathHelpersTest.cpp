/*
 * Pins down the numeric helpers at values where implementations tend to differ: exact halves, the
 * ends of the int range, NaN, denormals and multiples of a full turn. The rounding, zero and
 * wrapping checks are tables run through one loop. The random helpers draw from the shared
 * engine::Random state, so their tests seed it first and then check either a replayed draw or the
 * range and spread of many draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utils/BoolExtensionMethods.h"
#include "framework/utils/ColorExtensionMethods.h"
#include "framework/utils/EnumExtensionMethods.h"
#include "framework/utils/FloatExtensionMethods.h"
#include "framework/utils/MathUtils.h"

using namespace Template;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// The values have gaps, so a draw from the whole range 1 to 9 would produce undeclared values such
// as 2.
enum class Sparse { A = 1, B = 5, C = 9 };
}  // namespace

// Supplies the values that may be drawn. The specialisation has to be declared before the first
// use that would instantiate EnumValues for Sparse, here through GetRandomEnum below.
template <>
struct Template::EnumValues<Sparse> {
  static constexpr std::array values{Sparse::A, Sparse::B, Sparse::C};
};

TEST(FloatExtensionMethods, RoundToIntSendsExactHalvesToTheEvenNeighbour) {
  struct Case {
    float f;
    int expected;
  };
  // Halves go to the even side, so 2.5 gives 2 and 3.5 gives 4, while 2.5000002, the next float
  // above 2.5, gives 3. Values beyond int saturate at INT_MAX or INT_MIN and NaN gives 0, where a
  // plain cast would be undefined behaviour. 2147483520 is the largest float that still fits an
  // int.
  const std::vector<Case> cases = {
      {0.5f, 0},        {1.5f, 2},         {-1.5f, -2}, {2.4999f, 2},
      {2.5f, 2},        {3.5f, 4},         {-2.5f, -2}, {-0.5f, 0},
      {2.5000002f, 3},  {-3.7f, -4},       {0.0f, 0},   {8388607.5f, 8388608},
      {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {kNaN, 0},   {2147483520.0f, 2147483520},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatExtensionMethods::RoundToInt(c.f), c.expected) << c.f;
}

TEST(FloatExtensionMethods, ClampsAndComparisonsWithZero) {
  using namespace FloatExtensionMethods;
  EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Clamp(0.25f, 0.0f, 1.0f), 0.25f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Abs(-2.5f), 2.5f);

  struct Case {
    float f;
    bool equal, notEqual;
  };
  // The smallest positive float itself is neither: one test is strict on each side.
  const std::vector<Case> cases = {{0.0f, true, false},    {-0.0f, true, false},     {kTiny, false, false},
                                   {-kTiny, false, false}, {2 * kTiny, false, true}, {1e-30f, false, true},
                                   {-1.0f, false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsEqualToZero(c.f), c.equal) << c.f;
    EXPECT_EQ(NotEqualToZero(c.f), c.notEqual) << c.f;
  }
}

TEST(MathUtils, WrapsOfAnglesAndFractions) {
  struct Case {
    float (*op)(float);
    const char* name;
    float in, out;
  };
  // Wrap180 folds both ways and keeps the sign at half turns: 540 gives 180, -540 gives -180.
  // WrapAngle folds only above 180, so -190 stays and -370 just loses its full turn to become -10.
  // UnwrapAngle changes only negative input: -450 leaves -90 and then 270, -360 leaves 0 and so
  // ends at 360, and 400 passes untouched.
  const std::vector<Case> cases = {
      {MathUtils::Wrap180, "Wrap180", 190, -170},
      {MathUtils::Wrap180, "Wrap180", -190, 170},
      {MathUtils::Wrap180, "Wrap180", 540, 180},
      {MathUtils::Wrap180, "Wrap180", -540, -180},
      {MathUtils::Wrap180, "Wrap180", 360, 0},
      {MathUtils::Wrap180, "Wrap180", 725, 5},
      {MathUtils::Wrap1, "Wrap1", -0.25f, 0.75f},
      {MathUtils::Wrap1, "Wrap1", 1.25f, 0.25f},
      {MathUtils::Wrap1, "Wrap1", -1.0f, 0.0f},
      {MathUtils::Wrap1, "Wrap1", 3.0f, 0.0f},
      {MathUtils::GetFraction, "GetFraction", 2.75f, 0.75f},
      {MathUtils::GetFraction, "GetFraction", -0.25f, 0.75f},
      {MathUtils::GetFraction, "GetFraction", 3.0f, 0.0f},
      {MathUtils::WrapAngle, "WrapAngle", 190, -170},
      {MathUtils::WrapAngle, "WrapAngle", -190, -190},
      {MathUtils::WrapAngle, "WrapAngle", 540, 180},
      {MathUtils::WrapAngle, "WrapAngle", 370, 10},
      {MathUtils::WrapAngle, "WrapAngle", -370, -10},
      {MathUtils::UnwrapAngle, "UnwrapAngle", -90, 270},
      {MathUtils::UnwrapAngle, "UnwrapAngle", -360, 360},
      {MathUtils::UnwrapAngle, "UnwrapAngle", -450, 270},
      {MathUtils::UnwrapAngle, "UnwrapAngle", 45, 45},
      {MathUtils::UnwrapAngle, "UnwrapAngle", 400, 400},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.op(c.in), c.out) << c.name << "(" << c.in << ")";
}

TEST(BoolExtensionMethods, InvertAndToInt) {
  static_assert(BoolExtensionMethods::Invert(false) && !BoolExtensionMethods::Invert(true));
  EXPECT_EQ(BoolExtensionMethods::ToInt(true), 1);
  EXPECT_EQ(BoolExtensionMethods::ToInt(false), 0);
}

TEST(ColorExtensionMethods, RandomColourIsThreeTimesASpherePointClampedAndOpaque) {
  engine::Random::InitState(42);
  engine::Vector3 v = engine::Random::onUnitSphere();
  // Seeding again with 42 replays the same sphere point, so v predicts the colour: a component of
  // 0.25 would give 0.75, and a negative one the floor of 0.2.
  engine::Random::InitState(42);
  engine::Color c = ColorExtensionMethods::MakeRandomColor(engine::Color::clear(), 0.2f);
  EXPECT_FLOAT_EQ(c.r, engine::Mathf::Clamp(3 * v.x, 0.2f, 1.0f));
  EXPECT_FLOAT_EQ(c.g, engine::Mathf::Clamp(3 * v.y, 0.2f, 1.0f));
  EXPECT_FLOAT_EQ(c.b, engine::Mathf::Clamp(3 * v.z, 0.2f, 1.0f));
  // The clear colour passed in has alpha 0, yet the result is opaque.
  EXPECT_EQ(c.a, 1.0f);

  bool sawFloor = false, sawMiddle = false;
  for (int i = 0; i < 200; ++i) {
    engine::Color d = ColorExtensionMethods::MakeRandomColor(engine::Color::white(), 0.2f);
    for (float ch : {d.r, d.g, d.b}) {
      ASSERT_GE(ch, 0.2f);
      ASSERT_LE(ch, 1.0f);
      // Exact comparison works because a clamp returns the bound itself.
      sawFloor |= ch == 0.2f;
      sawMiddle |= ch > 0.2f && ch < 1.0f;
    }
  }
  EXPECT_TRUE(sawFloor && sawMiddle);
}

TEST(EnumExtensionMethods, GetRandomEnumDrawsOnlyDeclaredValuesAndAllOfThem) {
  engine::Random::InitState(3);
  std::set<Sparse> seen;
  for (int i = 0; i < 300; ++i) {
    Sparse s = EnumExtensionMethods::GetRandomEnum<Sparse>();
    ASSERT_TRUE(s == Sparse::A || s == Sparse::B || s == Sparse::C) << static_cast<int>(s);
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 3u);
}
