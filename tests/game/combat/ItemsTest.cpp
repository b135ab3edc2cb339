/*
 * Exercises the combat items through the calls that use them up: a shot or a piece of gear goes to
 * a target through Use, and the outcome is read from the target's recorded hits or hit points and
 * from the item's own capacity. Time-dependent behaviour, such as cooldown, rocket flight and the
 * fate of dropped gear, appears only as the fixture's GameWorld is stepped, so the number of steps
 * is part of each expectation. Plain targets only record calls, while enemy targets carry a real
 * health controller, which lets the rocket test tell the two apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "framework/di/MonoDI.h"
#include "game/combat/Enemy.h"
#include "game/combat/HealthController.h"
#include "game/combat/IHaelthPointable.h"
#include "game/combat/items/Armor.h"
#include "game/combat/items/Launchable.h"
#include "game/combat/items/Weapon.h"
#include "tests/support/GameWorld.h"

using namespace game;
using engine::Vector3;

namespace {

// A soldier's health as the items see it: records what they do to it.
class HealthDouble : public engine::Behaviour, public IHaelthPointable {
 public:
  std::vector<int> hits;
  std::vector<Armor*> armors, helmets;
  engine::Transform* ShotPosition() const override { return transform(); }
  void UpdateHealth(int amount) override { hits.push_back(amount); }
  void UpdateArmor(Armor* a) override { armors.push_back(a); }
  void UpdateHelmet(Armor* a) override { helmets.push_back(a); }
  int Total() const {
    int t = 0;
    for (int h : hits) t += h;
    return t;
  }
};

class ItemsTest : public ::testing::Test {
 protected:
  mftest::GameWorld world;

  // Runs before each test body, so the MonoDI component is in the scene before any item or target
  // is created.
  void SetUp() override { world.Create("System")->AddComponent<Template::MonoDI>(); }

  // The defender gets the same kind of collider as EnemyTarget but no Enemy component. The rocket
  // test leans on this: a defender left unhurt was not spared for want of a collider.
  HealthDouble* Target(Vector3 at) {
    engine::GameObject* go = world.Create("Defender");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::SphereCollider>();
    return go->AddComponent<HealthDouble>();
  }
  // An enemy's own object with its collider and its health (1000 hit points).
  HealthController* EnemyTarget(Vector3 at) {
    engine::GameObject* go = world.Create("Enemy");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::SphereCollider>();
    auto* h = go->AddComponentWith<HealthController>([&](HealthController& c) {
      c.maxHp1 = 1000;
      // The shot position is the object's own transform, so a shot at this enemy aims at the point
      // passed as `at`.
      c.shotPosition.Reset(go->transform());
    });
    h->Initialize(nullptr, {}, {});
    go->AddComponentWith<Enemy>([&](Enemy& e) { e.health.Reset(h); });
    return h;
  }

  // Weapons stand at the origin unless told otherwise, so a target's z is also its distance from
  // the weapon in the shotgun and rocket tests.
  template <class W>
  W* MakeWeapon(int capacity, int damage, Vector3 at = {}) {
    engine::GameObject* go = world.Create("Weapon");
    go->transform()->SetPosition(at);
    return go->AddComponentWith<W>([&](W& w) {
      w.SetCapacity(capacity);
      w.SetDamage(damage);
    });
  }
};

}  // namespace

TEST_F(ItemsTest, ADefendersShotUsesUpCapacityAnEnemysDoesNot) {
  HealthDouble* target = Target({0, 0, 10});
  Rifle* rifle = MakeWeapon<Rifle>(1, 22);
  EXPECT_EQ(rifle->MaxCapacity(), 1);
  // Passing true spends a shot. With a capacity of 1 the count goes to 0, and Use answers false
  // because nothing is left, although the hit of 22 was dealt.
  EXPECT_FALSE(rifle->Use(target, true));
  EXPECT_EQ(rifle->Capacity(), 0);
  EXPECT_EQ(target->hits, (std::vector<int>{22}));

  UZI* uzi = MakeWeapon<UZI>(30, 8);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(uzi->Use(target, false));
  EXPECT_EQ(uzi->Capacity(), 30);
  // The same target still holds the rifle's hit, so the total is 22 + 40 = 62.
  EXPECT_EQ(target->Total(), 22 + 5 * 8);

  // Without a target nothing changes, and the answer is still whether shots are left.
  Pistol* pistol = MakeWeapon<Pistol>(3, 10);
  EXPECT_TRUE(pistol->Use(nullptr, true));
  EXPECT_EQ(pistol->Capacity(), 3);
}

TEST_F(ItemsTest, ShotgunDamageFallsOffWithDistance) {
  const struct {
    float distance;
    int dealt;
  } cases[] = {{4, 25}, {5, 20}, {10, 10}, {20, 5}, {30, 3}};
  // With a damage of 10 the expected hits follow damage * 10 / distance: 100 / 4 = 25, 100 / 20 =
  // 5, and 100 / 30 = 3.33, which becomes 3. Closer than 10 units a hit is therefore stronger than
  // the weapon's nominal damage.
  for (const auto& c : cases) {
    // Targets of earlier rounds stay in the scene, nearer on the same line. They do not block the
    // shot, since Use deals damage to the target it is given.
    HealthDouble* target = Target({0, 0, c.distance});
    ShortGun* gun = MakeWeapon<ShortGun>(8, 10);
    gun->Use(target, true);
    EXPECT_EQ(target->hits, (std::vector<int>{c.dealt})) << c.distance;
  }
  // Distance zero has no finite quotient, so the result is pinned to the largest int.
  EXPECT_EQ(ShortGun::FalloffDamage(10, 0.0f), INT32_MAX);
}

TEST_F(ItemsTest, ArmorHelmetAndMedKitActThroughTheHealthInterface) {
  HealthDouble* soldier = Target({});
  engine::GameObject* go = world.Create("Armor");
  Armor* armor = go->AddComponentWith<Armor>([](Armor& a) {
    a.resistance = 0.15f;
    a.SetMaxCapacity(60);
  });
  // The maximum reported for armor is its resistance as a percentage: 0.15 gives 15, whatever
  // SetMaxCapacity was given.
  EXPECT_EQ(armor->MaxCapacity(), 15);
  EXPECT_EQ(armor->Capacity(), 60);  // the template's strength, not the resistance
  EXPECT_FALSE(armor->Use(soldier, true));
  Helmet* helmet = world.Create("Helmet")->AddComponent<Helmet>();
  EXPECT_EQ(helmet->MaxCapacity(), 10);
  EXPECT_FALSE(helmet->Use(soldier, true));
  MedKit* kit = world.Create("Kit")->AddComponent<MedKit>();
  EXPECT_FALSE(kit->Use(soldier, true));
  // Unlike a rifle, a med kit does not enter a cooldown when one is started.
  kit->StartCooldown();
  EXPECT_FALSE(kit->CoolDown());
  EXPECT_EQ(kit->MaxCapacity(), 1);
  // Comparing whole vectors proves that each piece reached its own slot exactly once; a helmet
  // also reported as armor would fail here.
  EXPECT_EQ(soldier->armors, (std::vector<Armor*>{armor}));
  EXPECT_EQ(soldier->helmets, (std::vector<Armor*>{helmet}));
  // Health changes are counted as damage, so the kit's healing arrives as a negative amount.
  EXPECT_EQ(soldier->hits, (std::vector<int>{-20}));
}

TEST_F(ItemsTest, GearLiesTurnedOnTheBoardAndWeaponsKeepTheirPose) {
  engine::GameObject* parent = world.Create("Piece");
  parent->transform()->SetPosition({1, 2, 3});
  engine::GameObject* a = world.Create("Armor", parent->transform());
  // The offset has to be set before the component is added, because adding the Armor is what
  // clears it. The parent's position is not the origin, so the check below is about the local
  // position, not the world one.
  a->transform()->SetLocalPosition({0.5f, 0.5f, 0.5f});
  a->AddComponent<Armor>();
  EXPECT_EQ(a->transform()->localPosition(), Vector3::zero());
  EXPECT_LT(engine::Quaternion::Angle(a->transform()->rotation(), engine::Quaternion::Euler(0, 90, 90)), 0.01f);
  engine::GameObject* w = world.Create("Gun", parent->transform());
  w->transform()->SetLocalPosition({0.5f, 0, 0});
  w->AddComponent<Rifle>();
  EXPECT_EQ(w->transform()->localPosition(), Vector3(0.5f, 0, 0));
}

TEST_F(ItemsTest, AWeaponCoolsDownWhileActiveAndKeepsFallingBelowZero) {
  Rifle* rifle = MakeWeapon<Rifle>(30, 10);
  rifle->SetShootDelay(0.5f);
  rifle->StartCooldown();
  EXPECT_TRUE(rifle->CoolDown());
  // At 60 steps a second, 0.5 s is 30 steps: after 29 a little is left, after 31 the delay has
  // passed zero.
  world.Step(29);
  EXPECT_TRUE(rifle->CoolDown());
  world.Step(2);
  EXPECT_FALSE(rifle->CoolDown());
  world.Step(30);
  // 61 steps have run by now, so the delay is 0.5 - 61/60, about -0.517, which the tolerance of
  // 0.02 allows for.
  EXPECT_NEAR(rifle->currentDelay(), -0.5f, 0.02f);
  rifle->gameObject()->SetActive(false);
  world.Step(30);
  // An inactive weapon does not count down; otherwise the value would be near -1.02 by now.
  EXPECT_NEAR(rifle->currentDelay(), -0.5f, 0.02f);
}

TEST_F(ItemsTest, TheRocketsExplosionHitsEveryEnemyInItsRadiusForAHundredAndNoOneElse) {
  std::vector<HealthController*> near = {EnemyTarget({2, 0, 20}), EnemyTarget({-3, 0, 22}), EnemyTarget({0, 1, 17})};
  HealthController* far = EnemyTarget({0, 0, 40});
  // The defender stands about 1.4 units from the rocket's target, nearer than the other two
  // enemies at about 5.4 and 3.7. Only its not being an enemy can spare it, not distance.
  HealthDouble* defender = Target({1, 0, 19});

  // The weapon's damage of 5 differs from the blast's 100 on purpose of the check: the enemies'
  // drop from 1000 to 900 cannot come from the launcher's own figure.
  RPG* rpg = MakeWeapon<RPG>(1, 5);
  engine::GameObject* rocket = world.Create("Rocket", rpg->transform());
  engine::GameObject* boom = world.Create("Explosion", rocket->transform());
  // With playOnAwake off, the system can only be playing at the end because the rocket started it.
  auto* blast = boom->AddComponentWith<engine::ParticleSystem>([](engine::ParticleSystem& p) { p.playOnAwake = false; });
  rpg->launchabe.Reset(rocket->AddComponentWith<Launchable>([&](Launchable& l) { l.system.Reset(blast); }));

  EXPECT_FALSE(rpg->Use(near[0], true));  // its one shot
  world.StepSeconds(0.5);                 // 0.02 s a unit over 20 units
  for (HealthController* h : near) EXPECT_EQ(h->currentHP(), 900);
  EXPECT_EQ(far->currentHP(), 1000);
  EXPECT_TRUE(defender->hits.empty());
  world.Step();
  EXPECT_TRUE(rpg->launchabe.IsDestroyed());
  // The explosion stays in the scene, played, after the rocket has gone.
  EXPECT_EQ(boom->transform()->parent(), nullptr);
  EXPECT_TRUE(blast->isPlaying());

  // A second shot of the emptied launcher sends nothing.
  rpg->Use(near[0], false);
  world.StepSeconds(1.0);
  EXPECT_EQ(near[0]->currentHP(), 900);
}

TEST_F(ItemsTest, ADroppedWeaponFallsAndShrinksAwayFiveRealSecondsLaterEvenWhilePaused) {
  engine::GameObject* hand = world.Create("Hand");
  Rifle* rifle = MakeWeapon<Rifle>(30, 10);
  rifle->transform()->SetParent(hand->transform());
  auto* body = rifle->gameObject()->AddComponentWith<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetIsKinematic(true); });
  rifle->gameObject()->AddComponent<engine::SphereCollider>();
  rifle->_rigidbody.Reset(body);
  // The raw rifle pointer must not be used once the object is destroyed. The Ref turns false
  // instead, which is what the last check reads.
  engine::Ref<engine::GameObject> dropped(rifle->gameObject());

  rifle->Drop();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(rifle->transform()->parent(), nullptr);
  world.StepSeconds(0.2);
  EXPECT_GT(rifle->transform()->position().z, 0.1f);  // the impulse (1, -1, 3)

  engine::Time::SetTimeScale(0.0f);
  // Real time passes the five-second wait while game time stands still, so the object must still
  // exist at full size.
  world.StepSeconds(6.0);
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->transform()->localScale(), Vector3::one());  // the shrink waits for game time
  engine::Time::SetTimeScale(1.0f);
  // The shrink needs only game time now and is over within 0.6 s.
  world.StepSeconds(0.6);
  world.Step();
  EXPECT_FALSE(dropped);
}

TEST_F(ItemsTest, BrokenArmorFallsOffBackwardsAndGoes) {
  engine::GameObject* go = world.Create("Armor");
  go->AddComponent<engine::SphereCollider>();
  auto* body = go->AddComponentWith<engine::Rigidbody>([](engine::Rigidbody& b) {
    b.SetIsKinematic(true);
    b.SetUseGravity(false);
  });
  // No body is assigned here, unlike for the rifle above; Drop has to free the one on the same
  // object.
  Armor* armor = go->AddComponent<Armor>();
  go->transform()->SetLocalScale(Vector3::zero());  // worn armor hides at scale 0
  engine::Ref<engine::GameObject> ref(go);
  armor->Drop();
  EXPECT_EQ(go->transform()->localScale(), Vector3::one());
  EXPECT_FALSE(body->isKinematic());
  world.StepSeconds(0.5);
  EXPECT_LT(go->transform()->position().z, -0.1f);
  // Together with the 0.5 s above this makes 5.6 s, enough for the five-second wait and the
  // shrink.
  world.StepSeconds(5.1);
  world.Step();
  EXPECT_FALSE(ref);
}
