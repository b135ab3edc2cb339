// A level's load: the scene built from the data by every feature, the navigation mesh baked,
// every component woken and started, and the first frame stepped; beside it the bake alone, read
// from the same loads, so the ratio of the two says how much of a load is the mesh.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationWorld.h"
#include "tests/support/GameWorld.h"

namespace {

void BM_LevelLoad(benchmark::State& state) {
  mftest::GameWorld world;
  world.data();  // the data is read once per process, before any level
  double loadMs = 0.0, bakeMs = 0.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    world.LoadLevel(1);
    world.engine().Step();
    loadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    bakeMs += world.engine().Get<engine::NavigationWorld>().lastBakeMilliseconds();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadMs / n;
  state.counters["bake_ms"] = bakeMs / n;
  state.counters["load_over_bake"] = bakeMs > 0.0 ? loadMs / bakeMs : 0.0;
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
