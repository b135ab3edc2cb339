/*
 * Checks the player's money, from loading and change notices through clamping and saving to
 * affordability and short text, and then the reader of the starting amounts. The amount is reached
 * through static methods rather than the fixture's component, so each money test first calls
 * OnInit or sets a value before relying on it. The reader test needs no world and works on a
 * temporary data folder of its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/platform/Preferences.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "tests/support/FrameworkWorld.h"

using Template::MoneySystem;

namespace {

class MoneySystemTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  // Declared after world because its initialiser creates the object there.
  MoneySystem* money = world.Create("System")->AddComponent<MoneySystem>();
};

}  // namespace

TEST_F(MoneySystemTest, LoadsTheStoredAmountOr200) {
  money->OnInit();
  EXPECT_EQ(MoneySystem::PlayerMoney(), 200);
  engine::Preferences::SetInt("PlayerMoney", 75);
  // A second OnInit reads the preferences again, so the stored 75 replaces the 200 used when
  // nothing was stored.
  money->OnInit();
  EXPECT_EQ(MoneySystem::PlayerMoney(), 75);
}

TEST_F(MoneySystemTest, HandlersSeeTheNewAmountBeforeTheClampAndTheSave) {
  money->OnInit();
  std::vector<std::pair<int, int>> seen;
  std::vector<int> storedWhenCalled;
  auto id = MoneySystem::OnCurrencyChanged.Add([&](int a, int b) {
    seen.emplace_back(a, b);
    storedWhenCalled.push_back(engine::Preferences::GetInt("PlayerMoney", -1));
  });
  MoneySystem::SetPlayerMoney(120);
  MoneySystem::SetPlayerMoney(-30);
  // The handler refers to local vectors while the event is static, so it has to be removed before
  // the test ends.
  MoneySystem::OnCurrencyChanged.Remove(id);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{120, 120}, {-30, -30}}));
  // The first call finds nothing stored, which also shows that OnInit does not save its default
  // 200. The second finds 120 from the first assignment; its own -30 is passed on as it is and
  // saved as 0.
  EXPECT_EQ(storedWhenCalled, (std::vector<int>{-1, 120}));
  EXPECT_EQ(MoneySystem::PlayerMoney(), 0);
  EXPECT_EQ(engine::Preferences::GetInt("PlayerMoney", -1), 0);
}

TEST_F(MoneySystemTest, AffordabilityCountsAnEqualAmountAndSumsSaturate) {
  MoneySystem::SetPlayerMoney(100);
  EXPECT_TRUE(MoneySystem::IsPurchasable(100));
  EXPECT_FALSE(MoneySystem::IsPurchasable(101));
  MoneySystem::SetPlayerMoney(int64_t{INT_MAX} - 10);
  // The sum is formed in 64 bits, where INT_MAX + 40 still fits, and the setter then limits it to
  // INT_MAX. In plain int it would overflow before the call.
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + 50);
  EXPECT_EQ(MoneySystem::PlayerMoney(), INT_MAX);
  EXPECT_EQ(engine::Preferences::GetInt("PlayerMoney", 0), INT_MAX);
}

TEST_F(MoneySystemTest, ShortForms) {
  // Thousands and millions are cut, not rounded: 1999 gives 1k and 999999 gives 999k, not 1m.
  const std::pair<int, const char*> cases[] = {
      {0, "0"},        {999, "999"},       {1000, "1k"},        {1999, "1k"},         {999999, "999k"},
      {1000000, "1m"}, {2500000, "2m"},    {999999999, "999m"}, {-5000, "-5000"},
  };
  for (const auto& [m, text] : cases) {
    MoneySystem::SetPlayerMoney(m);
    // Negative amounts are clamped by the assignment; the form itself is checked directly.
    EXPECT_EQ(MoneySystem::ShortForm(m), text) << m;
  }
  EXPECT_EQ(world.log().Count(engine::LogLevel::Info, "very log value"), 0);
  // Past the largest shortened case, 999999999, this amount is written in full and logged once.
  MoneySystem::SetPlayerMoney(1500000000);
  EXPECT_EQ(MoneySystem::PlayerMoneyString(), "1500000000");
  EXPECT_EQ(world.log().Count(engine::LogLevel::Info, "very log value"), 1);
}

TEST(StartLevelCurrencyTest, ReadsOneAmountPerLevelAndReportsFaultsByPlace) {
  auto dir = std::filesystem::temp_directory_path() / ("mergefront-slc-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "assets");
  auto old = engine::DataFolder::Root();
  engine::DataFolder::SetRoot(dir);
  {
    std::ofstream(dir / "assets/StartLevelCurrency.json") << R"({"count": [300, 450]})";
    engine::DataErrors errors;
    auto asset = Template::StartLevelCurrency::Read(errors);
    EXPECT_TRUE(errors.ok()) << errors.ToString();
    // The first amount belongs to build index 1, so count[0] answers index 1. Index 0 and indexes
    // past the list have no amount.
    EXPECT_EQ(asset.ForBuildIndex(1), 300);
    EXPECT_EQ(asset.ForBuildIndex(2), 450);
    EXPECT_EQ(asset.ForBuildIndex(0), std::nullopt);
    EXPECT_EQ(asset.ForBuildIndex(3), std::nullopt);
  }
  {
    std::ofstream(dir / "assets/StartLevelCurrency.json") << R"({"count": [300, -1, "x"]})";
    engine::DataErrors errors;
    Template::StartLevelCurrency::Read(errors);
    // Reading goes on after a bad entry, so the negative amount and the text are both reported,
    // each by its position from 0.
    ASSERT_EQ(errors.errors().size(), 2u) << errors.ToString();
    EXPECT_EQ(errors.errors()[0].place, "count[1]");
    EXPECT_EQ(errors.errors()[1].place, "count[2]");
  }
  // The old root is restored before the folder is deleted, so the data root does not point at a
  // missing folder.
  engine::DataFolder::SetRoot(old);
  std::filesystem::remove_all(dir);
}
