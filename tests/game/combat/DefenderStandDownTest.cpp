// A defender that turns to take a throw while aiming at an enemy, whose enemy dies as the turn
// ends: it stands down and aims at nobody, rather than going on shooting at no one with its aim
// on the body.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Detector.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/WayPoint.h"
#include "game/combat/items/Weapon.h"
#include "tests/game/board/LevelFixture.h"

using namespace game;

namespace {

class DefenderStandDown : public boardtest::LevelFixture {
 protected:
  EnemySpawner* enemies = nullptr;
  DefenderSpawner* defenders = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    enemies = world.scene().FindObjectOfType<EnemySpawner>();
    defenders = world.scene().FindObjectOfType<DefenderSpawner>();
    enemies->StopAllRoutines();  // no waves: the case places its own enemy
  }
  Weapon* NewWeapon(engine::Vector3 at) {
    const SpawnConfig& wave = enemies->_setUp->wavesCount[0];
    return engine::Instantiate(wave.weapons[0], at, engine::Quaternion::identity())->GetComponent<Weapon>();
  }
  // A piece thrown to `d`: its turn to take it, and the turn back.
  void Throw(Defender* d, int cell) {
    Put(boardtest::ArmorPiece, cell);
    d->LookAtTarget(CellAt(cell)->MovingObject()->Throwable(), 0);
  }
};

TEST_F(DefenderStandDown, AnEnemyThatDiesAsTheDefenderIsBackFromAThrowLeavesItStoodDown) {
  // The defender nearest to the first waypoint, armed and back from a throw's turn: it looks.
  WayPoint* w = enemies->poinst[0].get();
  Defender* d = nullptr;
  for (const engine::Ref<Soldier>& ref : defenders->Soldiers())
    if (auto* candidate = dynamic_cast<Defender*>(ref.get());
        candidate && (!d || (candidate->transform()->position() - w->transform()->position()).magnitude() <
                                (d->transform()->position() - w->transform()->position()).magnitude()))
      d = candidate;
  ASSERT_NE(d, nullptr);
  Weapon* weapon = NewWeapon(d->transform()->position());
  weapon->gameObject()->SetActive(true);
  weapon->SetTarget(d->Hand());
  world.StepSeconds(0.4);
  ASSERT_TRUE(d->Hand()->InHandItem());
  Throw(d, 4);
  world.StepSeconds(4.0);
  ASSERT_TRUE(d->CoroutineShootChecker.IsRunning());

  // An enemy at cover, in its sight.
  const SpawnConfig& wave = enemies->_setUp->wavesCount[0];
  engine::GameObject* point = world.Create("Point");
  point->transform()->SetPosition(w->transform()->position());
  auto* e = dynamic_cast<Enemy*>(enemies->InstantiateSoldier(point->transform(), nullptr, &wave.enemies[0]));
  e->SetUI(engine::Vector3::zero(), engine::Vector3::zero());
  e->Initialize(NewWeapon(w->transform()->position()), 0, defenders);
  e->SetTarget(w);
  for (int i = 0; i < 300 && d->CurrentTarget.get() != e; ++i) world.Step();
  ASSERT_EQ(d->CurrentTarget.get(), e) << "the defender never saw the enemy";
  world.StepSeconds(0.5);
  ASSERT_TRUE(d->shoot);

  // A second throw; the enemy dies in the frame the defender is back and looks again.
  Throw(d, 5);
  world.Step();
  ASSERT_FALSE(d->CoroutineShootChecker.IsRunning());
  for (int i = 0; i < 600 && !d->CoroutineShootChecker.IsRunning(); ++i) world.Step();
  ASSERT_TRUE(d->CoroutineShootChecker.IsRunning());
  e->health->UpdateHealth(100000);
  ASSERT_FALSE(e->IsAlive());
  world.StepSeconds(1.0);
  EXPECT_EQ(d->CurrentTarget.get(), nullptr);
  EXPECT_FALSE(d->shoot) << "the defender goes on shooting with nobody to shoot at";
}

}  // namespace
