#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "engine/time/Time.h"
#include "engine/ui/TextGraphic.h"
#include "framework/ui/UIConteroller.h"
#include "game/combat/CombatState.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Detector.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/RigController.h"
#include "game/combat/UIInfo.h"
#include "game/combat/WayPoint.h"
#include "game/combat/items/Armor.h"
#include "game/combat/items/Weapon.h"
#include "tests/game/board/LevelFixture.h"

using namespace game;
using engine::Vector3;
using Template::EUIState;
using Template::UIConteroller;

namespace {

class CombatLevel : public boardtest::LevelFixture {
 protected:
  EnemySpawner* enemies = nullptr;
  DefenderSpawner* defenders = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    enemies = world.scene().FindObjectOfType<EnemySpawner>();
    defenders = world.scene().FindObjectOfType<DefenderSpawner>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // spawners without checking them.
    ASSERT_NE(enemies, nullptr);
    ASSERT_NE(defenders, nullptr);
  }
  // No waves: the test places the enemies it needs.
  void HoldWaves() { enemies->StopAllRoutines(); }

  Defender* D(int i) { return dynamic_cast<Defender*>(defenders->Soldiers()[static_cast<size_t>(i)].get()); }
  // Screen position of the soldier's shot position, used as the end of a drag. It is computed at
  // the moment of the call, so a soldier moved later needs a new one.
  engine::Vector2 ScreenOf(Soldier* s) {
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(s->health->ShotPosition()->position());
    return {p.x, p.y};
  }
  void Throw(int cell, Defender* to) { world.Drag(Screen(CellAt(cell)), ScreenOf(to), 6); }
  // An enemy of the level's first wave at `at`, armed with its first weapon.
  Enemy* SpawnEnemy(Vector3 at, bool armed = true) {
    // The spawner takes a transform, not a position, so an empty object stands in as the spawn
    // point.
    engine::GameObject* point = world.Create("Point");
    point->transform()->SetPosition(at);
    const SpawnConfig& wave = enemies->_setUp->wavesCount[0];
    auto* e = dynamic_cast<Enemy*>(enemies->InstantiateSoldier(point->transform(), nullptr, &wave.enemies[0]));
    e->SetUI(Vector3::zero(), Vector3::zero());
    // An unarmed enemy is initialized with a null weapon, which gives a target that does not shoot
    // back.
    Weapon* w = nullptr;
    if (armed) w = engine::Instantiate(wave.weapons[0], at, engine::Quaternion::identity())->GetComponent<Weapon>();
    e->Initialize(w, 0, defenders);
    return e;
  }
};

}  // namespace

TEST_F(CombatLevel, AThrownWeaponIsCaughtWithATurnAndTheDefenderThenFights) {
  HoldWaves();
  Defender* d = D(0);
  boardtest::LevelFixture::Put(boardtest::Weapon, 4);
  Item* pistol = CellAt(4)->MovingObject()->Throwable();
  Throw(4, d);
  EXPECT_EQ(CellAt(4)->MovingObject(), nullptr);  // the emptied piece leaves the board
  // Either tween may be the active one, depending on how far the catch has got when the drag
  // returns.
  EXPECT_TRUE(d->turn().IsActive() || d->turnBack().IsActive());
  EXPECT_EQ(pistol->Target(), d->Hand());
  world.StepSeconds(0.4);
  EXPECT_EQ(d->Hand()->InHandItem(), pistol);
  EXPECT_EQ(pistol->transform()->parent(), d->Hand()->transform());
  EXPECT_EQ(d->rigController->handSetUp(), 0);  // the pose of merge level 0
  // With the 0.4 s before, this outlasts the turn, the one-second pause and the turn back, after
  // which the detector and the shooting check may run.
  world.StepSeconds(2.5);
  EXPECT_FALSE(d->turnBack().IsActive());
  EXPECT_TRUE(d->_detector->update);  // armed and turned back: looking for enemies
  EXPECT_TRUE(d->CoroutineShootChecker.IsRunning());
  EXPECT_EQ(world.scene().FindObjectOfType<ItemThrower>()->Throws(static_cast<int>(ItemType::Weapon)), 1);

  // A second weapon replaces the first, which falls.
  boardtest::LevelFixture::Put(boardtest::Weapon, 2, 3);
  // Put with a third argument of 3 gives a piece of merge level 3, and the hand pose checked below
  // has the same index.
  Item* rifle = CellAt(2)->MovingObject()->Throwable();
  // Keeps hold of the first weapon after the hand has let go of it, so its detachment can be
  // checked.
  engine::Ref<Item> old(pistol);
  Throw(2, d);
  world.StepSeconds(0.5);
  EXPECT_EQ(d->Hand()->InHandItem(), rifle);
  EXPECT_EQ(old->transform()->parent(), nullptr);
  EXPECT_EQ(d->rigController->handSetUp(), 3);
}

TEST_F(CombatLevel, ArmorIsPutOnAndAKitHealsWithoutATurnTheWeaponStays) {
  HoldWaves();
  Defender* d = D(1);
  boardtest::LevelFixture::Put(boardtest::ArmorPiece, 0);
  auto* armor = dynamic_cast<Armor*>(CellAt(0)->MovingObject()->Throwable());
  Throw(0, d);
  world.StepSeconds(0.5);
  EXPECT_EQ(d->health->currentArmor(), armor);
  // The worn item is scaled to nothing and not destroyed, because the health controller still
  // points to it.
  EXPECT_EQ(armor->transform()->localScale(), Vector3::zero());
  EXPECT_EQ(d->Hand()->InHandItem(), nullptr);
  world.StepSeconds(2.5);

  // The armor has to be worn before this hit: without it the full 50 would be lost, and the kit's
  // result below would differ as well.
  d->health->UpdateHealth(50);  // at 0.2 resistance: 40 lost
  EXPECT_EQ(d->health->currentHP(), 60);
  boardtest::LevelFixture::Put(boardtest::Kit, 8);
  Throw(8, d);
  EXPECT_FALSE(d->turn().IsActive());  // no turn for a kit
  world.StepSeconds(0.5);
  // The kit adds 20 to the 60 left, well under the maximum, so no clamping hides the amount.
  EXPECT_EQ(d->health->currentHP(), 80);
  auto* panel = dynamic_cast<PlayerUi*>(d->ui.get());
  ASSERT_NE(panel, nullptr);
  // The panel must show both changes: 80 is the health after the kit, and 20 is the armor's
  // resistance of 0.2 as a percentage.
  EXPECT_EQ(panel->info1->text(), "<sprite=0> 0\n<sprite=1> 80 ");
  EXPECT_EQ(panel->info2->text(), "<sprite=2> 20\n<sprite=3> 0");
}

TEST_F(CombatLevel, TheThrowerTakesOnlyWhatTheBoardTakes) {
  HoldWaves();
  Defender* d = D(2);
  // During a merge the board ignores the pointer: so does the thrower.
  boardtest::LevelFixture::Put(boardtest::Weapon, 0);
  boardtest::LevelFixture::Put(boardtest::Weapon, 1);
  boardtest::LevelFixture::Put(boardtest::Weapon, 5);
  // Set by hand in place of a real merge, and cleared before the wait, so a throw that was merely
  // postponed would still show up in the hand.
  table->inAnimation = true;
  Throw(5, d);
  table->inAnimation = false;
  world.StepSeconds(0.5);
  EXPECT_EQ(d->Hand()->InHandItem(), nullptr);
  // Fatal, because the next two cases throw the same piece from cell 5 and would prove nothing if
  // it were gone.
  ASSERT_NE(CellAt(5)->MovingObject(), nullptr);
  // Nor outside the Game state.
  UIConteroller::OnSwitchUI()(EUIState::Start);
  Throw(5, d);
  world.StepSeconds(0.5);
  EXPECT_EQ(d->Hand()->InHandItem(), nullptr);
  EXPECT_NE(CellAt(5)->MovingObject(), nullptr);
  // The merge step of the tutorial refuses throws.
  UIConteroller::OnSwitchUI()(EUIState::Game);
  Tutorial::Merge = true;
  Throw(5, d);
  world.StepSeconds(0.5);
  EXPECT_EQ(d->Hand()->InHandItem(), nullptr);
  // The flag is static and outlives this test's world, so it must be reset for the tests that
  // follow.
  Tutorial::Merge = false;
}

TEST_F(CombatLevel, DetectionSeesTheNearestAndNotThroughCoverFriendsOrTheDead) {
  HoldWaves();
  Detector* eyes = D(2)->_detector.get();
  Enemy* far = SpawnEnemy({0, 0, 30});
  Enemy* nearer = SpawnEnemy({3.0f, 0, 24});
  // Lets the new enemies take part in a few frames before the scan is called directly.
  world.Step(2);
  eyes->Scan();
  EXPECT_EQ(eyes->Enemy.get(), nearer);

  // Cover in the way of the nearer one.
  engine::GameObject* crate = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Crate");
  Vector3 from = eyes->transform()->position();
  Vector3 to = nearer->health->ShotPosition()->position();
  // Halfway along the line from the detector to the nearer enemy's shot position, so the crate
  // covers that enemy and leaves the far one in view.
  crate->transform()->SetPosition(Vector3::Lerp(from, to, 0.5f));
  crate->transform()->SetLocalScale({1.5f, 1.5f, 0.3f});
  crate->AddComponent<engine::BoxCollider>();
  crate->SetLayer(11);
  eyes->Scan();
  EXPECT_EQ(eyes->Enemy.get(), far);

  // A friend in the line blocks it, when the mask sees friends at all; it is never a target.
  eyes->_mask = engine::LayerMask::Everything();
  // Destroyed immediately, since an ordinary Destroy would leave the crate's collider in place for
  // the scan later in this frame.
  engine::DestroyImmediate(crate);
  Defender* friendInFront = D(3);
  // A fifth of the way along the same line. Height is set to 0 so that the defender stands on the
  // ground and its body, not its feet, crosses the line.
  Vector3 inFront = Vector3::Lerp(from, to, 0.2f);
  friendInFront->transform()->SetPosition({inFront.x, 0.0f, inFront.z});
  eyes->Scan();
  EXPECT_EQ(eyes->Enemy.get(), far);

  // The dead are forgotten through the death event and not seen again.
  far->health->UpdateHealth(1000);
  nearer->health->UpdateHealth(1000);
  EXPECT_EQ(eyes->Enemy.get(), nullptr);
  // Losing its target does not switch the detector off; it goes on looking for the next one.
  EXPECT_TRUE(eyes->update);
  eyes->Scan();
  EXPECT_EQ(eyes->Enemy.get(), nullptr);
}

namespace {

// The detection rule as written, one ray per watched soldier in list order: the scan must give
// the same soldier whatever rays it leaves out.
Soldier* ScanCastingEveryRay(Detector& eyes) {
  const Vector3 origin = eyes.transform()->position();
  auto distanceTo = [&](Soldier* s) { return Vector3::Distance(s->health->ShotPosition()->position(), origin); };
  Soldier* candidate = nullptr;
  for (const engine::Ref<Soldier>& ref : eyes.watched()->Soldiers()) {
    Soldier* s = ref.get();
    const Vector3 p = s->health->ShotPosition()->position();
    const float d = Vector3::Distance(p, origin);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, (p - origin) / d, hit, eyes.distance, eyes._mask)) continue;
    Soldier* seen = hit.collider->gameObject()->GetComponent<Soldier>();
    const auto& list = eyes.watched()->Soldiers();
    const bool watchedAndAlive = seen && seen->IsAlive() &&
                                 std::any_of(list.begin(), list.end(), [&](const auto& o) { return o.get() == seen; });
    if (!watchedAndAlive) continue;
    if (!candidate || d < distanceTo(candidate)) candidate = seen;
  }
  return candidate;
}

}  // namespace

TEST_F(CombatLevel, DetectionAgreesWithCastingEveryRayInListOrder) {
  HoldWaves();
  std::vector<Enemy*> foes;
  for (int i = 0; i < 8; ++i) foes.push_back(SpawnEnemy({static_cast<float>(i) - 4.0f, 0, 20.0f}));
  std::vector<engine::GameObject*> crates;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* crate = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Crate");
    crate->transform()->SetLocalScale({1.2f, 1.4f, 0.3f});
    crate->AddComponent<engine::BoxCollider>();
    crate->SetLayer(11);
    crates.push_back(crate);
  }
  world.Step(2);

  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  int scans = 0, seenNobody = 0, notTheNearest = 0;
  for (int layout = 0; layout < 40; ++layout) {
    for (Enemy* e : foes) e->transform()->SetPosition({uniform(-7, 7), 0, uniform(8, 30)});
    for (engine::GameObject* c : crates) c->transform()->SetPosition({uniform(-6, 6), uniform(0.3f, 1.2f), uniform(3, 12)});
    // One enemy in the line between a defender and another enemy: the ray towards the far one
    // sees the near one first.
    Vector3 from = D(layout % 5)->transform()->position(), to = foes[1]->transform()->position();
    foes[0]->transform()->SetPosition(Vector3::Lerp(from, to, uniform(0.3f, 0.8f)));
    // Sometimes a defender stands in front of another, or a crate covers a defender.
    if (layout % 3 == 0) D(1)->transform()->SetPosition(D(2)->transform()->position() + Vector3{0.1f, 0, 1.0f});
    if (layout % 4 == 1) crates[0]->transform()->SetPosition(D(3)->transform()->position() + Vector3{0, 1.2f, 0.8f});

    std::vector<Detector*> everyone;
    for (const auto& d : defenders->Soldiers()) everyone.push_back(d->_detector.get());
    for (Enemy* e : foes) everyone.push_back(e->_detector.get());
    for (Detector* eyes : everyone) {
      Soldier* expected = ScanCastingEveryRay(*eyes);
      eyes->Scan();
      ASSERT_EQ(eyes->Enemy.get(), expected) << "layout " << layout << ", eyes of " << eyes->gameObject()->name();
      ++scans;
      Soldier* nearest = nullptr;
      for (const auto& ref : eyes->watched()->Soldiers())
        if (!nearest || Vector3::Distance(ref->health->ShotPosition()->position(), eyes->transform()->position()) <
                            Vector3::Distance(nearest->health->ShotPosition()->position(), eyes->transform()->position()))
          nearest = ref.get();
      seenNobody += expected == nullptr;
      notTheNearest += expected && expected != nearest;
    }
  }
  // The nearest's own ray sees another one first: one standing just in front of it, turned away,
  // whose body comes into the line before the nearest's while its aim point lies beyond.
  for (Enemy* e : foes) e->transform()->SetPosition({e->transform()->position().x, 0, 40.0f});
  for (engine::GameObject* c : crates) c->transform()->SetPosition({0, -10.0f, 0});
  Detector* eyes = D(2)->_detector.get();
  const Vector3 at = eyes->transform()->position();
  Vector3 ahead = Vector3{0, 0, 10.0f} + Vector3{at.x, 0, at.z};
  foes[3]->transform()->SetPositionAndRotation(ahead, engine::Quaternion::LookRotation({0, 0, -1}));
  foes[4]->transform()->SetPositionAndRotation(ahead + Vector3{0.05f, 0, -0.1f}, engine::Quaternion::LookRotation({0, 0, 1}));
  const float nearDistance = Vector3::Distance(foes[3]->health->ShotPosition()->position(), at);
  const float otherDistance = Vector3::Distance(foes[4]->health->ShotPosition()->position(), at);
  ASSERT_LT(nearDistance, otherDistance);
  ASSERT_EQ(ScanCastingEveryRay(*eyes), foes[4]);
  eyes->Scan();
  EXPECT_EQ(eyes->Enemy.get(), foes[4]);
  // A third one in the open, later in the list, between the two in distance, is what is seen.
  Enemy* between = foes[5];
  auto distanceOf = [&](Enemy* e) { return Vector3::Distance(e->health->ShotPosition()->position(), at); };
  between->transform()->SetPositionAndRotation(ahead + Vector3{1.5f, 0, 0}, engine::Quaternion::LookRotation({0, 0, -1}));
  for (int i = 0; i < 3; ++i)
    between->transform()->SetPosition(between->transform()->position() +
                                       Vector3{0, 0, (nearDistance + otherDistance) / 2 - distanceOf(between)});
  ASSERT_LT(nearDistance, distanceOf(between));
  ASSERT_LT(distanceOf(between), otherDistance);
  ASSERT_EQ(ScanCastingEveryRay(*eyes), between);
  eyes->Scan();
  EXPECT_EQ(eyes->Enemy.get(), between);

  // The layouts reach every outcome: the nearest seen, another one seen, nobody seen.
  EXPECT_EQ(scans, 40 * 13);
  EXPECT_GT(seenNobody, 0);
  EXPECT_GT(notTheNearest, 0);
  EXPECT_GT(scans - seenNobody - notTheNearest, 0);
}

TEST_F(CombatLevel, TheRigsWeightsTweenInAQuarterSecondAndTheAimFollows) {
  HoldWaves();
  RigController* rig = D(0)->rigController.get();
  rig->SetRig(1);
  rig->SetFirstConstraint(1);
  // About half of the 0.25 s tween, so the weight must lie strictly between its ends. The next 0.2
  // s bring the total to 0.32 s, past the end.
  world.StepSeconds(0.12);
  EXPECT_GT(rig->rig[0]->weight(), 0.2f);
  EXPECT_LT(rig->rig[0]->weight(), 1.0f);
  world.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(rig->rig[0]->weight(), 1.0f);
  EXPECT_FLOAT_EQ(rig->rig[1]->weight(), 1.0f);
  EXPECT_FLOAT_EQ(rig->firstHandConstraint->weight(), 1.0f);
  rig->SetRig(0);  // replaces the slot's tween
  world.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(rig->rig[0]->weight(), 0.0f);

  engine::GameObject* mark = world.Create("Mark");
  // The aim target closes a fraction of the remaining distance each frame instead of jumping, so
  // one frame over a 6 m gap gives a step that can be measured.
  mark->transform()->SetPosition(rig->target->position() + Vector3{6, 0, 0});
  const Vector3 start = rig->target->position();
  rig->SetTarget(mark->transform());
  world.Step();
  EXPECT_NEAR(rig->target->position().x - start.x, 1.0f, 1e-3f);  // a sixth of 6 at 60 fps
  rig->UpdateHandSetUp(99);  // no such pose: logged, nothing changes
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no hand pose 99"), 1);
}

TEST_F(CombatLevel, AnArmedDefenderShootsAtItsWeaponsRhythmFromTheShotEventAndDropsItEmpty) {
  HoldWaves();
  Defender* d = D(2);
  boardtest::LevelFixture::Put(boardtest::Weapon, 4);
  auto* pistol = dynamic_cast<Weapon*>(CellAt(4)->MovingObject()->Throwable());
  Throw(4, d);
  world.StepSeconds(2.6);
  Enemy* target = SpawnEnemy({0, 0, 22}, false);
  // Raised so that the enemy outlives the whole magazine. SetUI is called again because the first
  // call was made with the old maximum.
  target->health->maxHp1 = 100000;
  target->SetUI(Vector3::zero(), Vector3::zero());
  // The shot counter is static and may already hold shots from earlier, so the test works with
  // differences.
  const int64_t before = CombatStats::defenderShots;
  const int capacity = pistol->Capacity();
  world.StepSeconds(1.0);  // aims
  const int64_t aimed = CombatStats::defenderShots;
  // Four cool-downs give about four shots; one more or less is allowed because the window can open
  // at any point within a cool-down.
  world.StepSeconds(pistol->ShootDelay() * 4 + 0.01);
  // One shot per cool-down, each from the animation's event.
  EXPECT_NEAR(static_cast<double>(CombatStats::defenderShots - aimed), 4.0, 1.0);
  EXPECT_GT(CombatStats::defenderShots, before);
  EXPECT_EQ(pistol->Capacity(), capacity - static_cast<int>(CombatStats::defenderShots - before));
  engine::Ref<Weapon> held(pistol);
  // Time for every remaining shot and one spare cool-down, plus half a second for the delayed drop
  // that follows the last shot.
  world.StepSeconds(pistol->ShootDelay() * (pistol->Capacity() + 1) + 0.5);
  EXPECT_EQ(d->Hand()->InHandItem(), nullptr);  // emptied: dropped
  EXPECT_EQ(held->transform()->parent(), nullptr);
  EXPECT_FALSE(d->_detector->update);
}

TEST_F(CombatLevel, TheFirstWaveComesAfterItsDelaysAndKillsPayTheirBounty) {
  // Wave 1: 2 enemies ([2, 3) yields 2), 1.5 to 2.5 s apart.
  const int64_t money = Template::MoneySystem::PlayerMoney();
  std::vector<double> spawned;
  EnemySpawner::OnEnemySpawn.Add([&](Enemy*) { spawned.push_back(engine::Time::timeAsDouble()); });
  world.StepSeconds(9.0);
  ASSERT_EQ(spawned.size(), 2u);
  for (size_t i = 1; i < spawned.size(); ++i) {
    EXPECT_GE(spawned[i] - spawned[i - 1], 1.5);
    EXPECT_LE(spawned[i] - spawned[i - 1], 2.5 + 2.0 / 60.0);
  }
  EXPECT_EQ(enemies->Soldiers().size(), 2u);
  // No second wave while one of the first lives.
  world.StepSeconds(6.0);
  EXPECT_EQ(spawned.size(), 2u);
  int64_t bounties = 0;
  for (const auto& e : std::vector<engine::Ref<Soldier>>(enemies->Soldiers())) {
    bounties += dynamic_cast<Enemy*>(e.get())->currency;
    e->health->UpdateHealth(10000);
  }
  EXPECT_GT(bounties, 0);
  EXPECT_EQ(Template::MoneySystem::PlayerMoney(), money + bounties);
  world.Step();
  EXPECT_EQ(enemies->WavesBeaten(), 1);
  world.StepSeconds(7.5);  // the wave delay (4 to 5 s) and the next spawn delay
  EXPECT_GE(spawned.size(), 3u);
}

TEST_F(CombatLevel, TheLastDefendersDeathLosesOnceAndTheWavesPayNothingAfter) {
  int loses = 0;
  const int64_t money = Template::MoneySystem::PlayerMoney();
  int64_t bounties = 0;
  for (int i = 4; i >= 0; --i) {
    D(i)->health->UpdateHealth(10000);
    if (UIConteroller::CurrentState() == EUIState::Lose) ++loses;
  }
  EXPECT_EQ(loses, 1);
  EXPECT_TRUE(defenders->Soldiers().empty());
  EXPECT_EQ(defenders->GetRandom(), nullptr);
  // Every later enemy dies at once: the waves run out, and a lost level is not paid or won.
  EnemySpawner::OnEnemySpawn.Add([&](Enemy* e) {
    bounties += e->currency;
    e->health->UpdateHealth(10000);
  });
  world.StepSeconds(100.0);
  EXPECT_EQ(enemies->WavesBeaten(), static_cast<int>(enemies->_setUp->wavesCount.size()));
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Lose);
  EXPECT_EQ(EnemySpawner::Amount(), 0);
  EXPECT_EQ(Template::MoneySystem::PlayerMoney(), money + bounties);
}

TEST_F(CombatLevel, BeatingEveryWaveWinsAndPaysTheRewardOnce) {
  EnemySpawner::OnEnemySpawn.Add([](Enemy* e) { e->health->UpdateHealth(10000); });
  int64_t bounties = 0;
  int64_t start = Template::MoneySystem::PlayerMoney();
  EnemySpawner::OnEnemySpawn.Add([&](Enemy* e) { bounties += e->currency; });
  world.StepSeconds(100.0);
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Win);
  EXPECT_EQ(enemies->WavesBeaten(), static_cast<int>(enemies->_setUp->wavesCount.size()));
  EXPECT_EQ(EnemySpawner::Amount(), 2500);
  EXPECT_EQ(Template::MoneySystem::PlayerMoney(), start + bounties + 2500);
}

TEST_F(CombatLevel, ACatchFromStraightBehindTurnsHalfASecondEachWayWithASecondBetween) {
  HoldWaves();
  Defender* d = D(2);  // x = 0, facing +z; the board's middle column is straight behind it
  boardtest::LevelFixture::Put(boardtest::Weapon, 4);
  Throw(4, d);
  // The steps add up to 0.45, 0.55, 1.85 and 2.05 s. They lie on both sides of the turn's end at
  // 0.5 s and the turn back's end at 2.0 s (0.5 turn, 1.0 pause, 0.5 back).
  world.StepSeconds(0.45);
  EXPECT_TRUE(d->turn().IsActive());
  world.StepSeconds(0.1);
  EXPECT_FALSE(d->turn().IsActive());
  EXPECT_TRUE(d->turnBack().IsActive());  // waiting its second, then turning back
  EXPECT_FALSE(d->CoroutineShootChecker.IsRunning());
  world.StepSeconds(1.3);
  EXPECT_FALSE(d->CoroutineShootChecker.IsRunning());
  world.StepSeconds(0.2);
  EXPECT_TRUE(d->CoroutineShootChecker.IsRunning());
  EXPECT_LT(engine::Quaternion::Angle(d->transform()->rotation(), d->defaultRotation()), 0.5f);
}

TEST_F(CombatLevel, ADeathRaisesItsSidesEventWhileAliveThenFallsAndGoes) {
  HoldWaves();
  Defender* d = D(4);
  bool aliveAtEvent = false, colliderAtEvent = false;
  enemies->OnEnemyDie.Add([](Soldier*) { ADD_FAILURE() << "a defender's death is the defenders' event"; });
  defenders->OnEnemyDie.Add([&](Soldier* s) {
    aliveAtEvent = s->IsAlive();
    colliderAtEvent = static_cast<bool>(s->_colliders);
  });
  engine::Ref<Defender> body(d);
  d->health->UpdateHealth(1000);
  EXPECT_TRUE(aliveAtEvent);
  EXPECT_TRUE(colliderAtEvent);
  EXPECT_FALSE(d->IsAlive());
  EXPECT_FALSE(d->_animator->enabled());
  EXPECT_FALSE(d->_rigidbodies.front()->isKinematic());
  world.Step();
  EXPECT_FALSE(d->_colliders);
  EXPECT_EQ(defenders->Soldiers().size(), 4u);
  // It falls and comes to rest where it lies, out of the simulation, well before it goes.
  world.StepSeconds(3.0);
  for (const auto& part : d->_rigidbodies) {
    SCOPED_TRACE(part->gameObject()->name());
    EXPECT_FALSE(part->isKinematic());
    EXPECT_TRUE(part->IsSleeping());
    EXPECT_LT(part->worldCenterOfMass().y, 0.6f);
  }
  EXPECT_GE(engine::PhysicsWorld::Get().frozenBodyCount(), static_cast<int>(d->_rigidbodies.size()));
  world.StepSeconds(1.9);
  ASSERT_TRUE(body);
  EXPECT_EQ(d->transform()->localScale(), Vector3::one());
  // It shrinks away following its bones, no longer simulated.
  world.StepSeconds(0.15);
  ASSERT_TRUE(body);
  EXPECT_LT(d->transform()->localScale().x, 1.0f);
  for (const auto& part : d->_rigidbodies) EXPECT_TRUE(part->isKinematic());
  world.StepSeconds(0.35);
  EXPECT_FALSE(body);
}

TEST_F(CombatLevel, AWeaponHeldAtDeathFallsOneLandingAfterItStaysAndStopsColliding) {
  HoldWaves();
  auto weaponOf = [](Enemy* e) {
    engine::Ref<Weapon> w(e->gameObject()->GetComponentInChildren<Weapon>());
    return w;
  };
  // Held at the death: let go of, it falls, colliding.
  Enemy* holder = SpawnEnemy({-2, 0, 12});
  world.StepSeconds(1.0);
  engine::Ref<Weapon> held = weaponOf(holder);
  ASSERT_TRUE(held);
  holder->health->UpdateHealth(100000);
  // Still on its way at the death: it lands in the dead hand and stays there.
  Enemy* late = SpawnEnemy({2, 0, 12});
  late->health->UpdateHealth(100000);
  world.StepSeconds(1.5);
  EXPECT_EQ(held->transform()->parent(), nullptr);
  for (engine::Collider* c : held->gameObject()->GetComponentsInChildren<engine::Collider>()) EXPECT_TRUE(c->enabled());
  engine::Ref<Weapon> kept = weaponOf(late);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->GetComponent<engine::Rigidbody>()->isKinematic());
  std::vector<engine::Collider*> colliders = kept->gameObject()->GetComponentsInChildren<engine::Collider>();
  ASSERT_FALSE(colliders.empty());
  // Colliding, it would shove the parts it overlaps about the ground for as long as it lies.
  for (engine::Collider* c : colliders) EXPECT_FALSE(c->enabled());
  world.StepSeconds(2.0);
  for (Enemy* e : {holder, late})
    for (const auto& part : e->_rigidbodies) EXPECT_TRUE(part->IsSleeping());
}

TEST_F(CombatLevel, ThePanelsLieFlatAndKeepTheirPlaceWhateverTheDefenderDoes) {
  HoldWaves();
  Defender* d = D(0);
  const Vector3 placed = d->ui->transform()->position();
  // In front of the defender, towards the board, as the level places it.
  EXPECT_LT(placed.z, d->transform()->position().z - 0.5f);
  for (float yaw : {120.0f, 180.0f, -35.0f}) {
    d->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    world.Step();
    EXPECT_LT(engine::Quaternion::Angle(d->ui->transform()->rotation(), engine::Quaternion::Euler(90, 0, 0)), 0.01f);
    EXPECT_LT(Vector3::Distance(d->ui->transform()->position(), placed), 1e-4f) << yaw;
  }
  // A real catch from behind turns the defender half round and back. The panel stays beside it
  // (the turn's tween steps after the panel, so within a frame's turn of its place), where
  // swinging round with the defender would take it 1.5 units off, behind the defender.
  boardtest::LevelFixture::Put(boardtest::Weapon, 4);
  Defender* middle = D(2);
  const Vector3 middlePlaced = middle->ui->transform()->position();
  Throw(4, middle);
  float worst = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {
    world.Step();
    worst = std::max(worst, Vector3::Distance(middle->ui->transform()->position(), middlePlaced));
  }
  EXPECT_GT(worst, 0.0f) << "the defender turned";
  EXPECT_LT(worst, 0.2f);
  EXPECT_FALSE(middle->turnBack().IsActive());
  EXPECT_LT(Vector3::Distance(middle->ui->transform()->position(), middlePlaced), 1e-4f);
}

TEST_F(CombatLevel, AnEmptyHandOnlyRemembersItsTargetAndAnEmptySideStandsItDown) {
  HoldWaves();
  Defender* d = D(1);
  Enemy* e = SpawnEnemy({0, 0, 22});
  // Called directly, because a detector that is switched off without a weapon would not report the
  // enemy.
  d->CanShoot(e);
  EXPECT_EQ(d->CurrentTarget.get(), e);
  EXPECT_FALSE(d->CoroutineIK.IsRunning());  // nothing aims without an item
  EXPECT_FALSE(d->_animator->GetBool("aim"));

  // Armed, it aims at what its detector sees, and stands down once nobody is left.
  boardtest::LevelFixture::Put(boardtest::Weapon, 4);
  Throw(4, d);
  // Covers the flight, both turns and the first scans, since the defender does not aim before it
  // has turned back.
  world.StepSeconds(2.8);
  EXPECT_EQ(d->CurrentTarget.get(), e);
  EXPECT_TRUE(d->_animator->GetBool("aim"));
  EXPECT_TRUE(d->shoot);
  EXPECT_EQ(d->rigController->curretnTraget.get(), e->health->ShotPosition());
  e->health->UpdateHealth(100000);
  // Standing down takes a few frames after the death, as the target has to be dropped before the
  // aim is lowered.
  world.Step(3);
  EXPECT_EQ(d->CurrentTarget.get(), nullptr);
  EXPECT_FALSE(d->_animator->GetBool("aim"));
  EXPECT_FALSE(d->shoot);
}
