// The component runtime's hot paths: a signal dispatch beside a plain std::function call and a
// Boost.Signals2 signal with the same handlers; waking a component that the container injects
// and starts; resuming a routine.

#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "framework/di/Injected.h"
#include "framework/di/MonoDI.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/signals/SignalBus.h"
#include "tests/support/TestWorld.h"

namespace {

struct Ping : Template::ISignal {
  int value = 1;
};

struct Sink : engine::Object {
  int64_t sum = 0;
  void OnPing(Ping p) { sum += p.value; }
  void OnPingToo(Ping p) { sum -= p.value; }
};

std::vector<std::unique_ptr<Sink>> MakeSinks(int n) {
  std::vector<std::unique_ptr<Sink>> sinks;
  for (int i = 0; i < n; ++i) sinks.push_back(std::make_unique<Sink>());
  return sinks;
}

// One Fire reaching N handlers; items/s counts handler calls.
void BM_SignalBusFire(benchmark::State& state) {
  auto sinks = MakeSinks(static_cast<int>(state.range(0)));
  Template::SignalBus bus;
  for (auto& s : sinks) bus.Sub<&Sink::OnPing>(s.get());
  Ping p;
  for (auto _ : state) {
    bus.Fire(p);
  }
  benchmark::DoNotOptimize(sinks.front()->sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalBusFire)->Arg(1)->Arg(10)->Arg(100);

// The same, with two handlers alternating, so that no two neighbouring entries share a handler
// and each is its own dispatch run (one indirect call per entry).
void BM_SignalBusFireMixed(benchmark::State& state) {
  auto sinks = MakeSinks(static_cast<int>(state.range(0)));
  Template::SignalBus bus;
  for (size_t i = 0; i < sinks.size(); ++i) {
    if (i % 2 == 0) {
      bus.Sub<&Sink::OnPing>(sinks[i].get());
    } else {
      bus.Sub<&Sink::OnPingToo>(sinks[i].get());
    }
  }
  Ping p;
  for (auto _ : state) {
    bus.Fire(p);
  }
  benchmark::DoNotOptimize(sinks.front()->sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalBusFireMixed)->Arg(1)->Arg(10)->Arg(100);

// The floor: the same handlers as std::function, called in a loop.
void BM_StdFunctionCalls(benchmark::State& state) {
  auto sinks = MakeSinks(static_cast<int>(state.range(0)));
  std::vector<std::function<void(Ping)>> fns;
  for (auto& s : sinks) fns.emplace_back([sink = s.get()](Ping p) { sink->OnPing(p); });
  Ping p;
  for (auto _ : state) {
    for (const auto& f : fns) f(p);
  }
  benchmark::DoNotOptimize(sinks.front()->sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdFunctionCalls)->Arg(1)->Arg(10)->Arg(100);

void BM_BoostSignals2(benchmark::State& state) {
  auto sinks = MakeSinks(static_cast<int>(state.range(0)));
  boost::signals2::signal<void(Ping)> signal;
  for (auto& s : sinks) signal.connect([sink = s.get()](Ping p) { sink->OnPing(p); });
  Ping p;
  for (auto _ : state) {
    signal(p);
  }
  benchmark::DoNotOptimize(sinks.front()->sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoostSignals2)->Arg(1)->Arg(10)->Arg(100);

// ---- injection ----------------------------------------------------------------------------------

class IThing {
 public:
  virtual ~IThing() = default;
  virtual int Value() const = 0;
};
class Thing : public engine::Behaviour, public IThing {
 public:
  int Value() const override { return 1; }
};
class Part : public engine::Behaviour {};

// Five points: four of its own and the base's _signalBus.
class FivePoints : public Template::Injected<FivePoints> {
 public:
  static void Declare(Template::Declarer<FivePoints>& d) {
    d.In<&FivePoints::wait>().In<&FivePoints::thing>().Get<&FivePoints::part>().Find<&FivePoints::found>();
  }
  engine::Ref<Template::WaitSystem> wait;
  engine::Ref<IThing> thing;
  engine::Ref<Part> part;
  engine::Ref<Thing> found;
};

class Plain : public engine::Behaviour {};

template <class C>
void WakeComponents(benchmark::State& state) {
  mftest::TestWorld world;
  engine::Scene& scene = world.scene();
  {
    engine::ConstructionScope building(scene);
    engine::GameObject* system = scene.CreateGameObject("System");
    system->AddComponent<Template::MonoDI>();
    system->AddComponent<Template::WaitSystem>();
    system->AddComponent<Thing>();
  }
  Template::MonoDI::Instance();
  std::vector<engine::GameObject*> made;
  made.reserve(512);
  for (auto _ : state) {
    engine::GameObject* go = scene.CreateGameObject("c");
    go->AddComponent<Part>();
    go->AddComponent<C>();  // wakes now: injected and started
    made.push_back(go);
    if (made.size() == 512) {
      state.PauseTiming();
      for (auto* m : made) engine::Destroy(m);
      world.Step();
      made.clear();
      state.ResumeTiming();
    }
  }
}

// An object with a part and an injected component: creation, wake, five points, the start hooks.
void BM_WakeInjectedComponent(benchmark::State& state) { WakeComponents<FivePoints>(state); }
BENCHMARK(BM_WakeInjectedComponent);

// The same object with a plain behaviour: what the container adds is the difference.
void BM_WakePlainBehaviour(benchmark::State& state) { WakeComponents<Plain>(state); }
BENCHMARK(BM_WakePlainBehaviour);

// ---- routines -----------------------------------------------------------------------------------

class Host : public engine::Behaviour {};

engine::Routine Forever(int64_t& resumes) {
  while (true) {
    ++resumes;
    co_await engine::WaitFrame{};
  }
}

// One routine step over N routines waiting a frame; items/s counts resumes.
void BM_RoutineResume(benchmark::State& state) {
  mftest::TestWorld world;
  Host* host = world.Create("host")->AddComponent<Host>();
  int64_t resumes = 0;
  for (int i = 0; i < state.range(0); ++i) host->StartRoutine(Forever(resumes));
  int64_t frame = engine::Time::frameCount();
  for (auto _ : state) {
    world.engine().routines().Step(++frame, 1.0f / 60.0f, 1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(resumes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

}  // namespace
