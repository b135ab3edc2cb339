// The fight: one frame of level 1 with 5 armed defenders and 20 enemies (walking, at cover and
// shooting; nobody dies), split into its parts by probes around the engine's phases: physics
// (the fixed step), navigation (the crowd), animation + rig, and game logic (updates, routines,
// late updates and tweens); and the whole level autoplayed headless (seed 1, and seeds 1..5), as
// game time over wall time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "framework/ui/UIConteroller.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/HealthController.h"
#include "game/combat/WayPoint.h"
#include "game/combat/items/Weapon.h"
#include "tests/support/GameWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time between the probes of each phase, summed over the frames.
struct Phases {
  Clock::time_point mark;
  double physics = 0, logic = 0, animation = 0, navigation = 0, particles = 0, rig = 0;
};

// A subsystem at a given order in the list, which notes the time at each phase it sees.
class Probe final : public engine::Subsystem {
 public:
  Probe(Phases& p, int order) : _p(p), _order(order) {}
  int Order() const override { return _order; }
  void OnFixedStep(float) override { At(_order < 0 ? nullptr : &_p.physics); }
  void OnBeforeUpdate() override {
    if (_order > 0) _p.mark = Clock::now();
  }
  void OnAnimate() override {
    if (_order < 0) At(&_p.logic);
    if (_order == 500) At(&_p.animation);
    if (_order == 950) At(&_p.navigation);
    if (_order > 1000) At(&_p.particles);
  }
  void OnLateStep() override { At(_order < 0 ? &_p.logic : &_p.logic); }
  void OnRigStep() override { At(_order < 0 ? &_p.logic : &_p.rig); }

 private:
  void At(double* into) {
    Clock::time_point now = Clock::now();
    if (into) *into += std::chrono::duration<double, std::micro>(now - _p.mark).count();
    _p.mark = now;
  }
  Phases& _p;
  int _order;
};

game::Weapon* NewWeapon(game::EnemySpawner& enemies, int wave, engine::Vector3 at) {
  const game::SpawnConfig& w = enemies._setUp->wavesCount[static_cast<size_t>(wave)];
  auto* weapon = engine::Instantiate(w.weapons.back(), at, engine::Quaternion::identity())->GetComponent<game::Weapon>();
  weapon->SetCapacity(1000000);
  return weapon;
}

void BM_CombatFrame(benchmark::State& state) {
  mftest::GameWorld world;
  world.LoadLevel(1);
  world.Step(2);
  auto* enemies = world.scene().FindObjectOfType<game::EnemySpawner>();
  auto* defenders = world.scene().FindObjectOfType<game::DefenderSpawner>();
  enemies->StopAllRoutines();
  for (const auto& ref : defenders->Soldiers()) {
    game::Soldier* d = ref.get();
    d->health->maxHp1 = 100000000;
    d->SetUI(engine::Vector3::zero(), engine::Vector3::zero());
    game::Weapon* w = NewWeapon(*enemies, 2, d->transform()->position());
    w->gameObject()->SetActive(true);
    static_cast<game::Defender*>(d)->LookAtTarget(w, 3);
    w->SetTarget(d->Hand());
  }
  for (int i = 0; i < 20; ++i) {
    engine::Transform* point = enemies->spawnPosition[static_cast<size_t>(i) % enemies->spawnPosition.size()].get();
    const game::SpawnConfig& wave = enemies->_setUp->wavesCount[0];
    auto* e = dynamic_cast<game::Enemy*>(enemies->InstantiateSoldier(point, nullptr, &wave.enemies[0]));
    e->health->maxHp1 = 100000000;
    e->SetUI(engine::Vector3::zero(), engine::Vector3::zero());
    e->Initialize(NewWeapon(*enemies, 1, point->position()), 0, defenders);
    if (game::WayPoint* wp = enemies->GetFreePoint(-1)) e->SetTarget(wp);
    world.Step(5);
  }
  world.StepSeconds(8.0);

  Phases p;
  for (int order : {-1000, 500, 950, 2000}) world.engine().AddSubsystem(std::make_unique<Probe>(p, order));
  world.Step();
  p = Phases{};
  for (auto _ : state) world.engine().Step();
  const double n = static_cast<double>(state.iterations());
  state.counters["physics_us"] = p.physics / n;
  state.counters["navigation_us"] = p.navigation / n;
  state.counters["anim_rig_us"] = (p.animation + p.rig) / n;
  state.counters["logic_us"] = p.logic / n;
  state.counters["particles_us"] = p.particles / n;
  state.counters["logic_over_phys_nav"] = p.logic / (p.physics + p.navigation);
  // Kinematic bodies out of the simulation (the living soldiers' ragdolls), of all bodies.
  state.counters["parked_bodies"] = engine::PhysicsWorld::Get().parkedBodyCount();
  state.counters["bodies"] = engine::PhysicsWorld::Get().bodyCount();
  // Dynamic bodies at rest, out of the simulation (none here: nobody dies).
  state.counters["frozen_bodies"] = engine::PhysicsWorld::Get().frozenBodyCount();
  state.counters["soldiers"] = static_cast<double>(enemies->Soldiers().size() + defenders->Soldiers().size());
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Level 1 played by the bot from its start to its outcome (seed 1), headless.
void BM_AutoplayedLevel(benchmark::State& state) {
  double game = 0;
  for (auto _ : state) {
    mftest::GameWorld world(1);
    auto bot = std::make_unique<game::AutoPlayer>(true);
    game::AutoPlayer* player = bot.get();
    world.engine().AddSubsystem(std::move(bot));
    world.LoadLevel(0);
    while (!player->outcomeShown() && engine::Time::timeAsDouble() < 900.0) world.engine().Step();
    game += engine::Time::timeAsDouble();
  }
  state.counters["game_per_wall"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayedLevel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same for seeds 1..5 one after another (their fights differ: deaths, ragdolls, rockets),
// with the bodies frozen at rest counted at each outcome.
void BM_AutoplayedSeeds(benchmark::State& state) {
  double game = 0, frozen = 0, dynamicSteps = 0;
  for (auto _ : state)
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      mftest::GameWorld world(seed);
      auto bot = std::make_unique<game::AutoPlayer>(true);
      game::AutoPlayer* player = bot.get();
      world.engine().AddSubsystem(std::move(bot));
      world.LoadLevel(0);
      while (!player->outcomeShown() && engine::Time::timeAsDouble() < 900.0) world.engine().Step();
      game += engine::Time::timeAsDouble();
      frozen += engine::PhysicsWorld::Get().frozenBodyCount();
      dynamicSteps += static_cast<double>(engine::PhysicsWorld::Get().dynamicBodySteps());
    }
  state.counters["game_per_wall"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
  state.counters["frozen_at_outcomes"] = frozen / static_cast<double>(state.iterations());
  // Dynamic bodies simulated, in body-steps over the five levels: mostly the dead falling.
  state.counters["dynamic_body_steps"] = dynamicSteps / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayedSeeds)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
