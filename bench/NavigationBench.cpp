// Frame cost of walking agents on a level-sized mesh: a 30 x 40 m ground with twelve cover
// boxes, agents sent to random points and sent on again when they arrive. One iteration is one
// whole engine frame (the crowd step is nearly all of it), so the figure is what navigation
// adds to a frame of the game; perAgent is that frame's CPU time per agent.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

void BuildBattlefield(Scene& scene) {
  scene.CreateGameObject("ground")->AddComponent<NavMeshSurface>()->size = {30, 0, 40};
  // Two staggered rows of cover across the field, like a level's waypoints behind cover.
  for (int i = 0; i < 12; ++i) {
    GameObject* box = scene.CreateGameObject("cover");
    float x = -12.5f + static_cast<float>(i % 6) * 5.0f + (i < 6 ? 0.0f : 2.5f);
    float z = i < 6 ? -6.0f : 6.0f;
    box->transform()->SetPosition({x, 0.6f, z});
    box->transform()->SetEulerAngles({0, static_cast<float>(i * 17 % 40), 0});
    box->AddComponent<NavMeshObstacle>()->size = {2.0f, 1.2f, 0.8f};
  }
}

Vector3 RandomPoint(RandomGenerator& rng) { return {rng.Range(-14.0f, 14.0f), 0.0f, rng.Range(-19.0f, 19.0f)}; }

void BM_NavigationFrame(benchmark::State& state) {
  mftest::TestWorld world;
  NavigationWorld::Instance();
  world.engine().LoadSceneNow(SceneEntry{"battlefield", BuildBattlefield});
  RandomGenerator rng(42);
  std::vector<NavAgent*> agents;
  for (int64_t i = 0; i < state.range(0); ++i) {
    GameObject* go = world.scene().CreateGameObject("soldier");
    go->transform()->SetPosition(RandomPoint(rng));
    NavAgent* a = go->AddComponent<NavAgent>();
    a->SetStoppingDistance(0.3f);
    a->SetDestination(RandomPoint(rng));
    agents.push_back(a);
  }
  world.Step(60);  // past the first path searches
  for (auto _ : state) {
    world.Step();
    for (NavAgent* a : agents)
      if (!a->hasPath()) a->SetDestination(RandomPoint(rng));
  }
  state.counters["agents"] = static_cast<double>(agents.size());
  // CPU time of a frame over its agents: flat when the cost grows linearly with the crowd.
  state.counters["perAgent"] = benchmark::Counter(static_cast<double>(agents.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavigationFrame)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_NavigationBake(benchmark::State& state) {
  mftest::TestWorld world;
  BuildBattlefield(world.scene());
  NavigationWorld& nav = NavigationWorld::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavigationBake)->Unit(benchmark::kMillisecond);

}  // namespace
