/*
 * Tests the arithmetic of damage, healing and worn gear on a single soldier without a level, and
 * the pure functions behind the health bars. The soldier is a recorder whose overrides log each
 * call, so the order in which health asks for a refresh or a death can be compared as a list. Gear
 * is put on through its normal Use call, and hits then go through armor and helmet into hit
 * points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/di/MonoDI.h"
#include "game/combat/HealthController.h"
#include "game/combat/Soldier.h"
#include "game/combat/UIInfo.h"
#include "game/combat/items/Armor.h"
#include "tests/support/GameWorld.h"

using namespace game;

namespace {

// A soldier that records what its health asks of it.
class Recorder : public Template::Injected<Recorder, Soldier> {
 public:
  std::vector<std::string> calls;
  // Replaces the real death, so the soldier stays in place and can be hit again afterwards.
  void Die() override { calls.push_back("die"); }
  void UpdateUIInfo() override { calls.push_back("ui"); }
};

class HealthTest : public ::testing::Test {
 protected:
  mftest::GameWorld world;
  Recorder* soldier = nullptr;
  HealthController* health = nullptr;
  std::vector<engine::GameObject*> vests, helmets;

  void SetUp() override {
    world.Create("System")->AddComponent<Template::MonoDI>();
    engine::GameObject* go = world.Create("Soldier");
    health = go->AddComponentWith<HealthController>([&](HealthController& h) {
      // Creates two entries of each kind: vests for resistances 0.1 and 0.3, helmets for half of
      // that, 0.05 and 0.15.
      for (float r : {0.1f, 0.3f}) {
        vests.push_back(world.Create("Vest", go->transform()));
        h.armors.push_back({{vests.back()}, r});
        helmets.push_back(world.Create("Helmet", go->transform()));
        h.helmets.push_back({{helmets.back()}, r / 2});
      }
    });
    // The health component exists first so that the soldier can be given it here; Initialize then
    // links back the other way.
    soldier = go->AddComponentWith<Recorder>([&](Recorder& s) { s.health.Reset(health); });
    health->Initialize(soldier, {}, {});
  }
  Armor* Gear(float resistance, int strength, bool helmet = false) {
    engine::GameObject* go = world.Create(helmet ? "helmet" : "armor");
    auto configure = [&](Armor& a) {
      a.resistance = resistance;
      a.SetMaxCapacity(strength);
    };
    Armor* a = helmet ? go->AddComponentWith<Helmet>(configure) : go->AddComponentWith<Armor>(configure);
    a->Use(health, true);
    return a;
  }
};

}  // namespace

TEST_F(HealthTest, HealsClampAndADeadSoldierIgnoresEverything) {
  health->UpdateHealth(5);
  EXPECT_EQ(health->currentHP(), 95);
  // 95 + 20 would be 115; healing stops at the maximum of 100.
  health->UpdateHealth(-20);
  EXPECT_EQ(health->currentHP(), 100);
  soldier->calls.clear();
  health->UpdateHealth(0);  // a refresh only
  EXPECT_EQ(health->currentHP(), 100);
  EXPECT_EQ(soldier->calls, (std::vector<std::string>{"ui"}));

  soldier->calls.clear();
  health->UpdateHealth(150);  // the killing hit: React (which refreshes), Die, then the refresh
  EXPECT_EQ(soldier->calls, (std::vector<std::string>{"ui", "die", "ui"}));
  EXPECT_LT(health->currentHP(), 0);
  soldier->calls.clear();
  health->UpdateHealth(10);
  health->UpdateHealth(-50);
  EXPECT_TRUE(soldier->calls.empty());
  // 100 - 150 leaves -50, which is not raised to 0. The later hit and the heal must both leave it
  // alone.
  EXPECT_EQ(health->currentHP(), -50);
}

TEST_F(HealthTest, TheLossIsTheWornResistanceTruncatedAndNeverNegative) {
  // The loss is amount x (1 - resistance), cut to a whole number: 10 x 0.85 = 8.5 gives 8, and 7 x
  // 0.75 = 5.25 gives 5. A resistance above 1 would give a negative loss, that is a heal, and so
  // counts as 0.
  const struct {
    float resistance;
    int amount;
    int loss;
  } cases[] = {{0.15f, 10, 8}, {0.25f, 7, 5}, {1.0f, 40, 0}, {1.3f, 40, 0}, {0.0f, 3, 3}};
  for (const auto& c : cases) EXPECT_EQ(HealthController::HitPointLoss(c.amount, c.resistance), c.loss) << c.resistance;

  Gear(0.1f, 1000);
  Gear(0.15f, 1000, true);
  // Armor and helmet resistances add up, here 0.1 + 0.15, so the hit of 7 costs 5.
  EXPECT_FLOAT_EQ(health->currentResistance(), 0.25f);
  health->UpdateHealth(7);
  EXPECT_EQ(health->currentHP(), 95);
}

TEST_F(HealthTest, OnlyTheArmorWearsUntilItBreaksThenTheHitTakesTheHelmetsResistanceOnly) {
  Armor* armor = Gear(0.3f, 5);
  Armor* helmet = Gear(0.15f, 40, true);
  EXPECT_TRUE(vests[1]->activeSelf());
  EXPECT_TRUE(helmets[1]->activeSelf());  // 0.15 is the second helmet entry
  engine::Ref<Armor> dropped(armor);
  health->UpdateHealth(4);
  // The armor wears by the full hit of 4, not by the hit points lost.
  EXPECT_EQ(armor->capacity, 1);
  EXPECT_EQ(helmet->capacity, 40);
  EXPECT_EQ(health->currentHP(), 98);  // 4 x 0.55 = 2.2

  // The hit of 10 exceeds the 1 left. The soldier loses 10 x 0.85 = 8.5, cut to 8, and the helmet
  // is not worn by this hit; it starts to wear with the next one.
  health->UpdateHealth(10);  // breaks the armor: taken at the helmet's 0.15 alone
  EXPECT_EQ(health->currentArmor(), nullptr);
  EXPECT_EQ(health->currentHP(), 98 - 8);
  EXPECT_FALSE(vests[0]->activeSelf());
  EXPECT_FALSE(vests[1]->activeSelf());
  EXPECT_EQ(dropped->transform()->parent(), nullptr);
  EXPECT_EQ(helmet->capacity, 40);
  health->UpdateHealth(10);
  EXPECT_EQ(helmet->capacity, 30);
}

TEST_F(HealthTest, PuttingGearOnShowsTheEntryOfItsResistance) {
  // Entries are matched with a small tolerance: 0.305 still finds 0.3, while 0.32 finds none and
  // leaves both vests hidden. Each new piece replaces the last, so the earlier vest must go off as
  // well.
  const struct {
    float resistance;
    bool first, second;
  } cases[] = {{0.3f, false, true}, {0.305f, false, true}, {0.32f, false, false}, {0.1f, true, false}};
  for (const auto& c : cases) {
    Gear(c.resistance, 10);
    EXPECT_EQ(vests[0]->activeSelf(), c.first) << c.resistance;
    EXPECT_EQ(vests[1]->activeSelf(), c.second) << c.resistance;
  }
}

TEST(UIInfoTest, TheBarFractionAndTheEnemyBarsScale) {
  EXPECT_FLOAT_EQ(UIInfo::Fraction(45, 100), 0.45f);
  EXPECT_FLOAT_EQ(UIInfo::Fraction(-10, 100), 0.0f);
  EXPECT_FLOAT_EQ(UIInfo::Fraction(50, 0), 0.0f);  // no maximum yet: an empty bar, not a division by 0
  // The scale is 1 - distance / spawn, so 70 of 100 gives 0.3. At 90 the result would be 0.1 but
  // is shown as 0, and a spawn distance of 0 gives 0 instead of a division.
  const struct {
    float distance, spawn, scale;
  } cases[] = {{90, 100, 0.0f}, {70, 100, 0.3f}, {100, 100, 0.0f}, {0, 100, 1.0f}, {5, 0, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(EnemyHP::ScaleFor(c.distance, c.spawn), c.scale, 1e-5f) << c.distance;
}
