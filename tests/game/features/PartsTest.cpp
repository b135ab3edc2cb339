#include "game/features/Parts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace game {
namespace {

// Small parts: a std::any keeps them inside itself, where moving the any moves the part.
template <int N>
struct Small {
  int value = 0;
};

template <int... N>
void AddAll(Parts& parts, std::integer_sequence<int, N...>) {
  (parts.Add<Small<N + 1>>(), ...);
}

TEST(PartsTest, ReferencesStayValidAsPartsAreAdded) {
  Parts parts;
  Small<0>& first = parts.Add<Small<0>>();
  first.value = 7;
  const std::map<std::string, int>& table = (parts.Add<std::map<std::string, int>>()["a"] = 1,
                                             parts.Get<std::map<std::string, int>>());
  // Enough further parts that a growing array would have moved the first ones.
  AddAll(parts, std::make_integer_sequence<int, 40>{});
  EXPECT_EQ(first.value, 7);
  EXPECT_EQ(&first, parts.Find<Small<0>>());
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at("a"), 1);
}

TEST(PartsTest, AddFindsAndGetFallsBackToDefaults) {
  Parts parts;
  EXPECT_EQ(parts.Find<Small<1>>(), nullptr);
  EXPECT_EQ(parts.Get<Small<1>>().value, 0);
  parts.Add<Small<1>>().value = 3;
  EXPECT_EQ(parts.Add<Small<1>>().value, 3);  // the same part, not a new one
  EXPECT_EQ(parts.Get<Small<1>>().value, 3);
}

}  // namespace
}  // namespace game
