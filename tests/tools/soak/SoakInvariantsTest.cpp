// The soak's checks: each holds over a level played through its real input, and each is broken
// on purpose behind the game's back and must say so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Detector.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/WavesSetUp.h"
#include "game/combat/WayPoint.h"
#include "game/combat/items/Weapon.h"
#include "tests/game/board/LevelFixture.h"
#include "tests/tools/soak/SoakMonitor.h"

using game::MovingObject;
using Template::MoneySystem;

namespace {

std::string Describe(const std::vector<soak::Fault>& faults) {
  std::string s;
  for (const soak::Fault& f : faults) s += f.invariant + ": " + f.what + "\n";
  return s.empty() ? "(no fault)" : s;
}

bool Says(const std::vector<soak::Fault>& faults, const std::string& invariant, const std::string& fragment) {
  for (const soak::Fault& f : faults)
    if (f.invariant == invariant && f.what.find(fragment) != std::string::npos) return true;
  return false;
}

// A level in play with the monitor checking every frame from its start.
class SoakChecks : public boardtest::LevelFixture {
 protected:
  soak::SoakMonitor* monitor = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    auto made = std::make_unique<soak::SoakMonitor>();
    monitor = made.get();
    world.engine().AddSubsystem(std::move(made));
    monitor->OnSceneLoaded(world.scene());
  }
  std::vector<soak::Fault> Seen() {
    std::vector<soak::Fault> out;
    for (const soak::SeenFault& f : monitor->faults()) out.push_back(f.fault);
    return out;
  }
  soak::SceneParts Parts() { return soak::SceneParts::Of(world.scene()); }
};

TEST_F(SoakChecks, AFightPlayedThroughTheRealInputKeepsEveryCheck) {
  // Buys, a merge, a sale, and the waves coming on for a while, each frame checked.
  for (game::SpawnButton* b : Buttons()) {
    world.Click(ScreenOfUI(b));
    world.StepSeconds(0.5);
  }
  Put(boardtest::Weapon, 6);
  Put(boardtest::Weapon, 7);
  DragCells(7, 6);
  Settle();
  world.Drag(Screen(CellAt(6)), ScreenOfUI(world.scene().FindObjectOfType<game::TrashSell>()), 6);
  world.StepSeconds(20.0);
  EXPECT_GT(monitor->framesChecked(), 1200);
  EXPECT_TRUE(monitor->faults().empty()) << Describe(Seen());
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}

// Each way of breaking the board, on a piece of its own in cell 4.
TEST_F(SoakChecks, EachWayOfBreakingTheBoardIsSeen) {
  struct Case {
    const char* name;
    std::function<void(MovingObject*)> breakIt;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"moved without its cell", [&](MovingObject* p) { p->UpdateCell(CellAt(8)); },
       "names cell (2,2), which holds nothing"},
      {"sent off towards elsewhere", [](MovingObject* p) { p->UpdateTarget({40.0f, 0.0f, 40.0f}); }, "heads elsewhere"},
      {"hidden in its cell", [](MovingObject* p) { p->gameObject()->SetActive(false); }, "which is hidden"},
      {"given a cell off the board",
       [&](MovingObject* p) {
         engine::GameObject* stray = world.Create("stray cell");
         p->UpdateCell(stray->AddComponent<game::Cell>());
       },
       "names a cell off the board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovingObject* piece = Put(boardtest::ArmorPiece, 4);
    ASSERT_EQ(CellAt(4)->MovingObject(), piece);
    EXPECT_TRUE(soak::CheckBoard(world.scene(), Parts()).empty()) << Describe(soak::CheckBoard(world.scene(), Parts()));
    c.breakIt(piece);
    const std::vector<soak::Fault> faults = soak::CheckBoard(world.scene(), Parts());
    EXPECT_TRUE(Says(faults, "board", c.says)) << Describe(faults);
    piece->UpdateCell(nullptr);
    engine::DestroyImmediate(piece->gameObject());
    CellAt(4)->ForgetItem();
  }
}

TEST_F(SoakChecks, MoneyChangedBehindTheCountersBackIsSeenOnceInItsFrame) {
  world.Click(ScreenOfUI(Buttons()[0]));
  world.StepSeconds(0.5);
  ASSERT_LT(MoneySystem::PlayerMoney(), StartMoney().ForBuildIndex(1).value());  // a purchase was paid
  ASSERT_TRUE(monitor->faults().empty()) << Describe(Seen());
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + 7);
  world.Step(3);
  ASSERT_EQ(monitor->faults().size(), 1u) << Describe(Seen());
  EXPECT_EQ(monitor->faults()[0].fault.invariant, "money");
  EXPECT_NE(monitor->faults()[0].fault.what.find("the counter has"), std::string::npos);
  // A sale afterwards adds up again from the counter the fault was said against.
  Put(boardtest::Kit, 8);
  world.Drag(Screen(CellAt(8)), ScreenOfUI(world.scene().FindObjectOfType<game::TrashSell>()), 6);
  world.Step(5);
  EXPECT_EQ(monitor->faults().size(), 1u) << Describe(Seen());
}

class SoakSoldierChecks : public SoakChecks {
 protected:
  game::EnemySpawner* enemies = nullptr;
  game::DefenderSpawner* defenders = nullptr;

  void SetUp() override {
    SoakChecks::SetUp();
    enemies = world.scene().FindObjectOfType<game::EnemySpawner>();
    defenders = world.scene().FindObjectOfType<game::DefenderSpawner>();
    ASSERT_TRUE(enemies && defenders);
    enemies->StopAllRoutines();  // no waves: each case places its own enemy
    ASSERT_GE(defenders->Soldiers().size(), 3u);
  }
  game::Soldier* D(size_t i) { return defenders->Soldiers()[i].get(); }
  // An armed enemy at cover at the first waypoint, its target check running.
  game::Enemy* EnemyAtCover() {
    const game::SpawnConfig& wave = enemies->_setUp->wavesCount[0];
    game::WayPoint* w = enemies->poinst[0].get();
    engine::GameObject* point = world.Create("Point");
    point->transform()->SetPosition(w->transform()->position());
    auto* e = dynamic_cast<game::Enemy*>(enemies->InstantiateSoldier(point->transform(), nullptr, &wave.enemies[0]));
    e->SetUI(engine::Vector3::zero(), engine::Vector3::zero());
    auto* weapon = engine::Instantiate(wave.weapons[0], w->transform()->position(), engine::Quaternion::identity())
                       ->GetComponent<game::Weapon>();
    e->Initialize(weapon, 0, defenders);
    e->SetTarget(w);
    world.StepSeconds(0.5);
    return e;
  }
};

TEST_F(SoakSoldierChecks, AnEnemyAtCoverKeepsTheChecksAndEachBrokenReferenceIsSeen) {
  game::Enemy* e = EnemyAtCover();
  ASSERT_TRUE(e->IsStopped());
  ASSERT_TRUE(e->CoroutineShootChecker.IsRunning());
  EXPECT_TRUE(monitor->faults().empty()) << Describe(Seen());

  // A waypoint marked busy that nobody holds.
  enemies->poinst[1]->isBuisy = true;
  EXPECT_TRUE(Says(soak::CheckSoldiers(Parts()), "soldiers", "is busy, but no living enemy holds it"))
      << Describe(soak::CheckSoldiers(Parts()));
  enemies->poinst[1]->isBuisy = false;

  // A detector that still sees a soldier who died: one of its own side, whose deaths it does
  // not hear.
  D(0)->_detector->Enemy.Reset(D(1));
  D(1)->Die();
  EXPECT_TRUE(Says(soak::CheckSoldiers(Parts()), "soldiers", "sees the dead soldier"))
      << Describe(soak::CheckSoldiers(Parts()));
  D(0)->_detector->Enemy.Reset();

  // An enemy whose target check runs, targeting a soldier destroyed behind its back; the spawner
  // still lists that soldier.
  game::Soldier* target = D(0);
  e->CurrentTarget.Reset(target);
  engine::DestroyImmediate(target->gameObject());
  const std::vector<soak::Fault> faults = soak::CheckSoldiers(Parts());
  EXPECT_TRUE(Says(faults, "soldiers", "targets a destroyed soldier")) << Describe(faults);
  EXPECT_TRUE(Says(faults, "soldiers", "lists a destroyed soldier")) << Describe(faults);
}

// Kept alive outside any scene: what a leak looks like to the count.
struct StrayObject : engine::Component {};

TEST(SoakObjects, LevelsLoadedInTurnKeepTheBaselineAndAnObjectOutlivingItsSceneIsSeenAtTheNextLoad) {
  mftest::GameWorld world;
  auto made = std::make_unique<soak::SoakMonitor>();
  soak::SoakMonitor& monitor = *made;
  world.engine().AddSubsystem(std::move(made));
  world.LoadLevel(1);
  world.Step(5);
  world.LoadLevel(2);
  world.Step(5);
  world.LoadLevel(1);
  EXPECT_TRUE(monitor.faults().empty());
  EXPECT_EQ(monitor.objects().loads(), 3);

  auto stray = std::make_unique<StrayObject>();
  world.LoadLevel(2);
  ASSERT_EQ(monitor.faults().size(), 1u);
  EXPECT_EQ(monitor.faults()[0].fault.invariant, "objects");
  EXPECT_NE(monitor.faults()[0].fault.what.find("at the load of build index 2"), std::string::npos)
      << monitor.faults()[0].fault.what;
  // Once it goes, the count is back at its baseline.
  stray.reset();
  world.LoadLevel(1);
  EXPECT_EQ(monitor.faults().size(), 1u);
}

}  // namespace
