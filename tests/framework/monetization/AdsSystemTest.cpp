/*
 * Checks how the ads facade passes requests to a provider, returns outcomes to callers and keeps
 * one provider for the whole process. One test uses the facade's own fake provider; others use
 * ScriptedAds, whose ScriptedProvider stores the callbacks so the test can answer late and out of
 * order. Because the provider outlives a facade, the fixture resets the process state before and
 * after each test, and OnInit has to run before a request can reach a provider.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/monetization/AdsSystem.h"
#include "framework/monetization/FakeAdsProvider.h"
#include "tests/support/FrameworkWorld.h"

using Template::AdsSystem;

namespace {

// A provider whose answer the test gives later, and whose availability it sets.
struct ScriptedProvider : Template::IAdsProvider {
  static inline int inits = 0;
  bool available = true;
  // Callbacks are kept in request order, so owed[1] answers the second request that reached the
  // provider.
  std::vector<OnFinish> owed;
  void Init() override { ++inits; }
  bool IsAvailable() override { return available; }
  void ShowAds(OnFinish onFinish) override { owed.push_back(std::move(onFinish)); }
};

// A facade that chooses the scripted provider, as a build with a real network would.
class ScriptedAds : public AdsSystem {
 public:
  static inline ScriptedProvider* made = nullptr;
  void Init() override {
    auto p = std::make_unique<ScriptedProvider>();
    // The raw pointer is taken before the move gives ownership away. It is a borrowed view, usable
    // while the installed provider lives.
    made = p.get();
    SetProvider(std::move(p));
  }
};

class AdsSystemTest : public ::testing::Test {
 protected:
  AdsSystemTest() { AdsSystem::ResetProcessState(); }
  ~AdsSystemTest() override { AdsSystem::ResetProcessState(); }
  mftest::FrameworkWorld world;
};

}  // namespace

TEST_F(AdsSystemTest, TheFakeProviderIsMadeOnceAndReportsSuccessBeforeShowAdsReturns) {
  auto* first = world.Create("System")->AddComponent<AdsSystem>();
  first->OnInit();
  Template::IAdsProvider* provider = AdsSystem::Provider();
  ASSERT_NE(dynamic_cast<Template::FakeAdsProvider*>(provider), nullptr);

  // The next scene's facade keeps the process's provider.
  auto* second = world.Create("Next System")->AddComponent<AdsSystem>();
  second->OnInit();
  EXPECT_EQ(AdsSystem::Provider(), provider);

  std::vector<bool> outcomes;
  second->ShowAds([&](bool ok) { outcomes.push_back(ok); });
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  second->ShowAds(nullptr);  // no callback: nothing to call, nothing fails
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(AdsSystemTest, ADerivedFacadeInitialisesItsProviderOncePerProcess) {
  // This counter belongs to the test's own class and is raised by other tests too, so it is zeroed
  // here.
  ScriptedProvider::inits = 0;
  world.Create("System")->AddComponent<ScriptedAds>()->OnInit();
  world.Create("Next System")->AddComponent<ScriptedAds>()->OnInit();
  EXPECT_EQ(ScriptedProvider::inits, 1);
}

TEST_F(AdsSystemTest, NoAdAvailableReportsFalseWithoutAskingTheProvider) {
  auto* ads = world.Create("System")->AddComponent<ScriptedAds>();
  ads->OnInit();
  ScriptedAds::made->available = false;
  std::vector<bool> outcomes;
  ads->ShowAds([&](bool ok) { outcomes.push_back(ok); });
  ads->ShowAds(nullptr);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  // Both requests, with and without a callback, were settled by the facade, so nothing is waiting
  // in the provider.
  EXPECT_TRUE(ScriptedAds::made->owed.empty());
  EXPECT_FALSE(ads->IsAvailable());
}

TEST_F(AdsSystemTest, ALateOutcomeIsForwardedOnceEvenAfterANewRequest) {
  auto* ads = world.Create("System")->AddComponent<ScriptedAds>();
  ads->OnInit();
  // The numbers identify both request and result: the first request gives 1 or 0, the second 11 or
  // 10.
  std::vector<int> outcomes;
  ads->ShowAds([&](bool ok) { outcomes.push_back(ok ? 1 : 0); });
  ads->ShowAds([&](bool ok) { outcomes.push_back(ok ? 11 : 10); });
  ads->ShowAds(nullptr);
  // The request without a callback reaches the provider as well, hence three entries.
  ASSERT_EQ(ScriptedAds::made->owed.size(), 3u);
  world.Step();
  ScriptedAds::made->owed[1](true);
  // The answers arrive in reverse: 11 for the second request, then 0 for the first. The repeat
  // adds no outcome, only the one warning.
  ScriptedAds::made->owed[0](false);
  ScriptedAds::made->owed[0](true);  // a faulty provider reports the same ad again
  ScriptedAds::made->owed[2](true);  // a request without a callback
  EXPECT_EQ(outcomes, (std::vector<int>{11, 0}));
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "reported one ad twice"), 1);
}

TEST_F(AdsSystemTest, WithoutAProviderNothingIsAvailable) {
  auto* ads = world.Create("System")->AddComponent<AdsSystem>();  // OnInit never ran
  std::vector<bool> outcomes;
  ads->ShowAds([&](bool ok) { outcomes.push_back(ok); });
  // The fixture's reset matters here, as a provider left by an earlier test would answer instead.
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}
