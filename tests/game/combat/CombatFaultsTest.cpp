#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/board/TrashSell.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Detector.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/UIInfo.h"
#include "game/combat/WayPoint.h"
#include "game/combat/items/Weapon.h"
#include "tests/game/board/LevelFixture.h"

using namespace game;
using engine::Vector3;

namespace {

class CombatFaults : public boardtest::LevelFixture {
 protected:
  EnemySpawner* enemies = nullptr;
  DefenderSpawner* defenders = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    enemies = world.scene().FindObjectOfType<EnemySpawner>();
    defenders = world.scene().FindObjectOfType<DefenderSpawner>();
    enemies->StopAllRoutines();  // no waves: each case places its own enemies
  }
  Defender* D(int i) { return dynamic_cast<Defender*>(defenders->Soldiers()[static_cast<size_t>(i)].get()); }
  WayPoint* W(int i) { return enemies->poinst[static_cast<size_t>(i)].get(); }
  Weapon* NewWeapon(Vector3 at = {0, 0, 30}) {
    const SpawnConfig& wave = enemies->_setUp->wavesCount[0];
    return engine::Instantiate(wave.weapons[0], at, engine::Quaternion::identity())->GetComponent<Weapon>();
  }
  Enemy* SpawnEnemy(Vector3 at) {
    engine::GameObject* point = world.Create("Point");
    point->transform()->SetPosition(at);
    const SpawnConfig& wave = enemies->_setUp->wavesCount[0];
    auto* e = dynamic_cast<Enemy*>(enemies->InstantiateSoldier(point->transform(), nullptr, &wave.enemies[0]));
    e->SetUI(Vector3::zero(), Vector3::zero());
    e->Initialize(NewWeapon(at), 0, defenders);
    return e;
  }
  // An enemy already at cover at waypoint i.
  Enemy* AtCover(int i) {
    Enemy* e = SpawnEnemy(W(i)->transform()->position());
    e->SetTarget(W(i));
    world.StepSeconds(0.3);
    EXPECT_TRUE(e->IsStopped());
    return e;
  }
  void Arm(Defender* d) {
    Weapon* w = NewWeapon(d->transform()->position());
    w->gameObject()->SetActive(true);
    w->SetTarget(d->Hand());
    world.StepSeconds(0.4);
    ASSERT_EQ(d->Hand()->InHandItem(), w);
  }
  // A piece thrown to `d` from a cell: its turn to take it, and the turn back.
  void Throw(Defender* d, int cell) {
    boardtest::LevelFixture::Put(boardtest::ArmorPiece, cell);
    d->LookAtTarget(CellAt(cell)->MovingObject()->Throwable(), 0);
  }
};

}  // namespace

TEST_F(CombatFaults, TheDelayedDropLetsGoOnlyOfTheItemHeldWhenItWasAsked) {
  Defender* d = D(0);
  Arm(d);
  Weapon* first = dynamic_cast<Weapon*>(d->Hand()->InHandItem());
  d->Drop();
  Weapon* second = NewWeapon();
  second->gameObject()->SetActive(true);
  d->Hand()->SetItem(second);  // lands before the drop's 0.25 s are up
  // Taking the second weapon detaches the first at once, without waiting for the delayed drop.
  // When that drop then fires, it must find another item in the hand and leave it there.
  EXPECT_EQ(first->transform()->parent(), nullptr);
  world.StepSeconds(0.4);
  EXPECT_EQ(d->Hand()->InHandItem(), second);
}

TEST_F(CombatFaults, ADeathDestroysThePanelAndTheDelayedRefreshFindsNone) {
  Defender* d = D(1);
  Arm(d);
  // Taken before the death, because the defender's own pointer is null afterwards and could not
  // show whether the panel object was destroyed.
  engine::Ref<UIInfo> panel(d->ui.get());
  d->health->UpdateHealth(1000);
  EXPECT_EQ(d->ui.get(), nullptr);
  world.StepSeconds(0.5);  // the delayed drop runs and refreshes nothing
  EXPECT_FALSE(panel);
  EXPECT_EQ(d->Hand()->InHandItem(), nullptr);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(CombatFaults, ADefenderThatDiesMidCatchNeverStartsFightingAsACorpse) {
  Defender* d = D(2);
  Arm(d);
  world.StepSeconds(0.5);
  Throw(d, 4);
  EXPECT_TRUE(d->turn().IsActive());
  d->health->UpdateHealth(1000);
  EXPECT_FALSE(d->turn().IsActive());
  world.StepSeconds(3.0);
  EXPECT_FALSE(d->CoroutineShootChecker.IsRunning());
  EXPECT_FALSE(d->_detector->update);
}

TEST_F(CombatFaults, AZeroTurnKeepsTheRotation) {
  const engine::Quaternion q = engine::Quaternion::Euler(0, 70, 0);
  // Starts at a value no length can have, which shows that the call writes the size even when it
  // has no direction to turn to.
  float size = -1;
  EXPECT_EQ(Defender::TurnTowards({0, 3, 0}, q, q * Vector3::forward(), size), q);  // straight up: no ground part
  EXPECT_FLOAT_EQ(size, 1.0f);  // |F - 0|
  // The directions are compared at unit length: forward (0, 0, 1) minus (0, 0, -1) has length 2,
  // however far away the target is.
  Defender::TurnTowards({0, 0, -5}, engine::Quaternion::identity(), Vector3::forward(), size);
  EXPECT_FLOAT_EQ(size, 2.0f);
}

TEST_F(CombatFaults, AFlightWhoseHandIsDestroyedEndsAndTheItemFalls) {
  Enemy* e = SpawnEnemy({2, 0, 30});
  Weapon* w = NewWeapon({-3, 0, 20});
  w->gameObject()->SetActive(true);
  w->SetTarget(e->Hand());
  // Three frames are too few for the item to land, so the hand disappears while the item is still
  // under way.
  world.Step(3);
  engine::Destroy(e->gameObject());
  world.StepSeconds(0.5);
  EXPECT_EQ(w->Target(), nullptr);
  EXPECT_EQ(w->transform()->parent(), nullptr);
  // A body that is not kinematic is moved by physics again, so the item falls instead of hanging
  // where the flight ended.
  EXPECT_FALSE(w->_rigidbody->isKinematic());
}

TEST_F(CombatFaults, ADeadEnemysAgentIsOffAndItsBodyIsNeverReachedAfterItGoes) {
  Enemy* e = AtCover(0);
  Defender* d = D(2);
  Arm(d);
  // Gives the defender this enemy as its target, so the test also covers a target that is
  // destroyed while being remembered.
  d->CanShoot(e);
  e->health->UpdateHealth(1000);
  EXPECT_FALSE(e->_agent->enabled());
  // Dying at cover releases the waypoint immediately, well before the body is removed.
  EXPECT_FALSE(W(0)->isBuisy);
  engine::Ref<Enemy> body(e);
  world.StepSeconds(6.0);  // the body shrinks 5 s after the death and goes
  EXPECT_FALSE(body);
  EXPECT_EQ(d->CurrentTarget.get(), nullptr);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
  // The spawners' own handlers are apart from the subscribers: the detectors still listen.
  EXPECT_TRUE(enemies->OnEnemyDie.HasListeners());
}

TEST_F(CombatFaults, ALeftWaypointIsFreedOnceSoALaterDeathCannotFreeItUnderAnother) {
  Enemy* first = AtCover(0);
  first->SetTarget(W(2));
  // The waypoint being left is remembered until the arrival at the new one. It is freed then and
  // the memory cleared, so a later death has nothing old left to free.
  EXPECT_EQ(first->oldTarget.get(), W(0));
  world.StepSeconds(3.0);
  ASSERT_TRUE(first->IsStopped());
  EXPECT_EQ(first->oldTarget.get(), nullptr);
  EXPECT_FALSE(W(0)->isBuisy);
  Enemy* second = AtCover(0);
  EXPECT_TRUE(W(0)->isBuisy);
  first->health->UpdateHealth(1000);
  // Still the second one's (the death's announcement may send it on; it leaves W0 on arrival).
  EXPECT_TRUE(W(0)->isBuisy);
  EXPECT_TRUE(second->target.get() == W(0) || second->oldTarget.get() == W(0));
}

TEST_F(CombatFaults, ANewWalkRestartsTheArrivalCycleSoTheOldAnnouncementCannotStopIt) {
  Enemy* e = AtCover(1);
  world.StepSeconds(9.5);  // the 10 s announcement is half a second away
  // Leaves W0 as the one free waypoint, so the walk has a single possible goal.
  for (int i = 2; i < 7; ++i) W(i)->isBuisy = true;
  W(0)->isBuisy = false;
  e->SetTarget(W(0));
  // One second passes the old 10 s mark (9.5 + 1.0) but covers just 2.6 of the 7 m, so an enemy
  // found stopped here was stopped by the old cycle.
  world.StepSeconds(1.0);  // walking: 7 m at 2.6 m/s
  EXPECT_FALSE(e->IsStopped());
  EXPECT_TRUE(W(1)->isBuisy);  // left, not yet freed: it is freed on arrival
}

TEST_F(CombatFaults, AWalkThatGainsNoGroundEndsInCoverWhereTheEnemyStandsAndAFreeWalkArrives) {
  // A free walk goes all the way to its waypoint: 13.6 m, about 5 s.
  Enemy* walker = SpawnEnemy({0, 0, 34.5});
  walker->SetTarget(W(6));
  world.StepSeconds(9.0);
  ASSERT_TRUE(walker->IsStopped());
  EXPECT_LT(engine::Vector3::Distance(walker->transform()->position(), W(6)->transform()->position()), 0.5f);
  walker->health->UpdateHealth(10000);
  world.StepSeconds(0.5);

  // Jammed: each frame it is put back where it stands, as a neighbour blocking a gap would.
  Enemy* e = SpawnEnemy({0, 0, 34.5});
  e->SetTarget(W(5));
  world.StepSeconds(0.5);
  const Vector3 jam = e->transform()->position();
  auto jammedFor = [&](double seconds) {
    const double until = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < until) {
      world.Step();
      e->transform()->SetPosition(jam);
    }
  };
  jammedFor(Enemy::kStallSeconds - 0.5);
  EXPECT_FALSE(e->IsStopped()) << "still trying to get through";
  EXPECT_FALSE(e->_detector->update);
  jammedFor(1.0);
  // In cover where it stands, holding its waypoint, with its eyes open: it fights from there.
  EXPECT_TRUE(e->IsStopped());
  EXPECT_TRUE(e->_agent->isStopped());
  EXPECT_EQ(e->target.get(), W(5));
  EXPECT_TRUE(W(5)->isBuisy);
  world.StepSeconds(1.0);
  EXPECT_TRUE(e->_detector->update);
  EXPECT_NE(e->CurrentTarget.get(), nullptr);
}

TEST_F(CombatFaults, TheFreeWaypointHandlerMovesTheEarliestEnemyAtCoverByItsRules) {
  // Holds 1, 3 free, 2 announced while held: to 3.
  Enemy* e = AtCover(1);
  // Spawned after `e`, so `e` is the earlier of the two, and it keeps W2 taken although W2 is the
  // waypoint announced.
  Enemy* other = AtCover(2);
  for (int i : {0, 4, 5, 6}) W(i)->isBuisy = true;
  enemies->UpdateWaypoints(W(2), nullptr);
  EXPECT_EQ(e->target.get(), W(3));
  (void)other;
}

TEST_F(CombatFaults, TheFreeWaypointHandlerSendsAnEnemyBelowItsOwnWhenOneIsFreed) {
  // Holds 3, 1 and 2 free, 0 freed: to 1.
  Enemy* e = AtCover(3);
  for (int i : {4, 5, 6}) W(i)->isBuisy = true;
  enemies->UpdateWaypoints(W(0), nullptr);
  EXPECT_EQ(e->target.get(), W(1));
  // The announced enemy itself is left out; with no waypoint named, the first free one.
  Enemy* f = AtCover(5);
  W(5)->isBuisy = true;
  enemies->UpdateWaypoints(nullptr, e);
  EXPECT_EQ(f->target.get(), W(0));
}

TEST_F(CombatFaults, AThrowLeavesNothingForTheSellAreaOfTheSameRelease) {
  boardtest::LevelFixture::Put(boardtest::Weapon, 4);
  Defender* d = D(3);
  // The drag has to end where the defender's shot position appears on screen, so the world
  // position is projected first.
  Vector3 p = engine::Camera::main()->WorldToScreenPoint(d->health->ShotPosition()->position());
  world.Drag(Screen(CellAt(4)), {p.x, p.y}, 6);
  EXPECT_EQ(table->currentmMovingObject.get(), nullptr);
  // Both act on the same pointer release. The lower order runs first, so the thrower has already
  // cleared the held piece when the sell area looks for one.
  EXPECT_LT(world.scene().FindObjectOfType<ItemThrower>()->ExecutionOrder(),
            world.scene().FindObjectOfType<TrashSell>()->ExecutionOrder());
}

// A defender that turns to take a throw while aiming at an enemy, whose enemy dies as the turn
// ends: it stands down and aims at nobody, rather than going on shooting at no one with its aim
// on the body.
TEST_F(CombatFaults, AnEnemyThatDiesAsTheDefenderIsBackFromAThrowLeavesItStoodDown) {
  // The defender nearest to the first waypoint, armed and back from a throw's turn: it looks.
  WayPoint* w = W(0);
  Defender* d = nullptr;
  for (const engine::Ref<Soldier>& ref : defenders->Soldiers())
    if (auto* candidate = dynamic_cast<Defender*>(ref.get());
        candidate && (!d || (candidate->transform()->position() - w->transform()->position()).magnitude() <
                                (d->transform()->position() - w->transform()->position()).magnitude()))
      d = candidate;
  ASSERT_NE(d, nullptr);
  Arm(d);
  Throw(d, 4);
  world.StepSeconds(4.0);
  ASSERT_TRUE(d->CoroutineShootChecker.IsRunning());

  // An enemy at cover, in its sight.
  Enemy* e = SpawnEnemy(w->transform()->position());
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

TEST_F(CombatFaults, AnEnemyWaitingOnItsTargetLeavesScansOutAndReadsAFreshOneAfter) {
  Enemy* e = AtCover(0);
  Detector* eyes = e->_detector.get();
  world.StepSeconds(1.0);  // the turn to aim, then a defender seen and a target picked
  ASSERT_TRUE(e->CoroutineShootChecker.IsRunning());
  Soldier* seen = eyes->Enemy.get();
  ASSERT_NE(seen, nullptr);
  ASSERT_NE(e->CurrentTarget.get(), nullptr);
  EXPECT_TRUE(eyes->unread());

  // A wall before the enemy: a scan would see nobody now, but nobody reads one yet.
  engine::GameObject* wall = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Wall");
  wall->transform()->SetPosition(eyes->transform()->position() + Vector3{0, 0, -1.0f});
  wall->transform()->SetLocalScale({40.0f, 8.0f, 0.3f});
  wall->AddComponent<engine::BoxCollider>();
  wall->SetLayer(11);
  world.Step(3);
  EXPECT_EQ(eyes->Enemy.get(), seen);

  // The target gone without a death (no event resets what was seen): the read a frame later
  // finds the wall, so nothing new is targeted.
  e->CurrentTarget.Reset();
  world.Step(3);
  EXPECT_FALSE(eyes->unread());
  EXPECT_EQ(eyes->Enemy.get(), nullptr);
  EXPECT_EQ(e->CurrentTarget.get(), nullptr);

  // Stopped mid-wait, the check leaves the detector read again.
  engine::DestroyImmediate(wall);
  world.Step(3);
  ASSERT_NE(e->CurrentTarget.get(), nullptr);
  ASSERT_TRUE(eyes->unread());
  e->StopRoutine(e->CoroutineShootChecker);
  EXPECT_FALSE(eyes->unread());
}
