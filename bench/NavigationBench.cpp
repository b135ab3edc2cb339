// Frame cost of walking agents, sent to random points and sent on again when they arrive. One
// iteration is one whole engine frame (the crowd step is nearly all of it), so the figure is what
// navigation adds to a frame of the game; perAgent is that frame's CPU time per agent, and
// neighbours the mean number of other agents each one avoids.
//
// Three layouts. BM_NavigationFrame puts every crowd on one 30 x 40 m ground with twelve cover
// boxes, so 200 agents stand eight times as close as a level's fight (6 m² each) and 10 agents
// twelve times as far apart (120 m²): the crowd's cost per agent grows with its neighbours (up to
// six), so this measures density as much as size. BM_NavigationFrameAtLevelDensity keeps a fight's
// density at every size: the ground is a grid of half-fields of the first level (15 x 11.5 m,
// two cover boxes), ten agents to each (17 m² an agent, the twenty enemies of a full wave on the
// level's field), each sent about its own half-field; the half-fields touch, so agents by an edge
// meet the next field's agents instead of a wall. BM_NavigationFrameFieldsApart sets the same
// half-fields apart, walls all round: every agent's surroundings are the same at every count, so
// it measures the count alone.

#include <benchmark/benchmark.h>

#include <vector>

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

// After the timed frames: the neighbours each agent avoids, over 60 more frames of the same walk.
template <class Walk>
void Counters(benchmark::State& state, mftest::TestWorld& world, size_t agents, Walk&& walk) {
  double neighbours = 0.0;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    walk();
    neighbours += NavigationWorld::Instance().meanNeighbours();
  }
  state.counters["agents"] = static_cast<double>(agents);
  state.counters["neighbours"] = neighbours / 60.0;
  // CPU time of a frame over its agents: flat when the cost grows linearly with the crowd.
  state.counters["perAgent"] = benchmark::Counter(static_cast<double>(agents),
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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
  auto walk = [&] {
    for (NavAgent* a : agents)
      if (!a->hasPath()) a->SetDestination(RandomPoint(rng));
  };
  for (auto _ : state) {
    world.Step();
    walk();
  }
  Counters(state, world, agents.size(), walk);
}
BENCHMARK(BM_NavigationFrame)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

constexpr float kTileX = 15.0f, kTileZ = 11.5f;
constexpr int kAgentsPerTile = 10;

int TileColumns(int tiles) {
  int columns = 1;
  while (columns * columns < tiles) ++columns;
  return columns;
}

// The middle of tile i of a grid `columns` wide, centred on the origin.
Vector3 TileCentre(int i, int tiles) {
  const int columns = TileColumns(tiles), rows = (tiles + columns - 1) / columns;
  return {(static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1)) * kTileX, 0.0f,
          (static_cast<float>(i / columns) - 0.5f * static_cast<float>(rows - 1)) * kTileZ};
}

Vector3 RandomPointIn(RandomGenerator& rng, Vector3 centre) {
  return centre + Vector3{rng.Range(-0.45f, 0.45f) * kTileX, 0.0f, rng.Range(-0.45f, 0.45f) * kTileZ};
}

// Agent i walks from point to point around homeOf(i), a new point as soon as it has no path,
// and the benchmark steps the world: a fight's moving about, without a fight.
template <typename HomeOf>
void WalkAroundHomes(benchmark::State& state, mftest::TestWorld& world, int count, HomeOf homeOf) {
  RandomGenerator rng(42);
  std::vector<NavAgent*> agents;
  std::vector<Vector3> homes;
  for (int i = 0; i < count; ++i) {
    const Vector3 home = homeOf(i);
    GameObject* go = world.scene().CreateGameObject("soldier");
    go->transform()->SetPosition(RandomPointIn(rng, home));
    NavAgent* a = go->AddComponent<NavAgent>();
    a->SetStoppingDistance(0.3f);
    a->SetDestination(RandomPointIn(rng, home));
    agents.push_back(a);
    homes.push_back(home);
  }
  world.Step(60);  // past the first path searches
  auto walk = [&] {
    for (size_t i = 0; i < agents.size(); ++i)
      if (!agents[i]->hasPath()) agents[i]->SetDestination(RandomPointIn(rng, homes[i]));
  };
  for (auto _ : state) {
    world.Step();
    walk();
  }
  Counters(state, world, agents.size(), walk);
}

void BM_NavigationFrameAtLevelDensity(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int tiles = (count + kAgentsPerTile - 1) / kAgentsPerTile;
  mftest::TestWorld world;
  NavigationWorld::Instance();
  world.engine().LoadSceneNow(SceneEntry{"fields", [tiles](Scene& scene) {
    const int columns = TileColumns(tiles), rows = (tiles + columns - 1) / columns;
    scene.CreateGameObject("ground")->AddComponent<NavMeshSurface>()->size = {kTileX * static_cast<float>(columns), 0,
                                                                             kTileZ * static_cast<float>(rows)};
    // Two staggered boxes of cover across each half-field.
    for (int t = 0; t < tiles; ++t) {
      for (int k = 0; k < 2; ++k) {
        GameObject* box = scene.CreateGameObject("cover");
        box->transform()->SetPosition(TileCentre(t, tiles) + Vector3{k == 0 ? -3.5f : 3.5f, 0.6f, k == 0 ? -2.0f : 2.0f});
        box->transform()->SetEulerAngles({0, static_cast<float>((t * 2 + k) * 17 % 40), 0});
        box->AddComponent<NavMeshObstacle>()->size = {2.0f, 1.2f, 0.8f};
      }
    }
  }});
  WalkAroundHomes(state, world, count, [tiles](int i) { return TileCentre(i / kAgentsPerTile, tiles); });
}
BENCHMARK(BM_NavigationFrameAtLevelDensity)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The fields of several levels side by side: ten agents on each half-field (the one of
// BM_NavigationFrameAtLevelDensity, walls all round), the fields 8 m apart or more, beyond every
// range an agent looks over (collisions 4.8 m, path shortcuts along its own corridor). The steps
// between fields are whole numbers of the bake's 0.2 m cells, so every field is baked into the
// same polygons. Every agent has the same surroundings at every count, so what per-agent cost
// grows with here is the crowd's size itself: the work of the crowd as a whole and the memory
// its agents take.
constexpr float kFieldStepX = kTileX + 8.0f, kFieldStepZ = kTileZ + 8.1f;

Vector3 FieldCentre(int i, int fields) {
  const int columns = TileColumns(fields), rows = (fields + columns - 1) / columns;
  return {(static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1)) * kFieldStepX, 0.0f,
          (static_cast<float>(i / columns) - 0.5f * static_cast<float>(rows - 1)) * kFieldStepZ};
}

void BM_NavigationFrameFieldsApart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int fields = (count + kAgentsPerTile - 1) / kAgentsPerTile;
  mftest::TestWorld world;
  NavigationWorld::Instance();
  world.engine().LoadSceneNow(SceneEntry{"levels", [fields](Scene& scene) {
    for (int f = 0; f < fields; ++f) {
      GameObject* ground = scene.CreateGameObject("ground");
      ground->transform()->SetPosition(FieldCentre(f, fields));
      ground->AddComponent<NavMeshSurface>()->size = {kTileX, 0, kTileZ};
      for (int k = 0; k < 2; ++k) {
        GameObject* box = scene.CreateGameObject("cover");
        box->transform()->SetPosition(FieldCentre(f, fields) + Vector3{k == 0 ? -3.5f : 3.5f, 0.6f, k == 0 ? -2.0f : 2.0f});
        box->transform()->SetEulerAngles({0, static_cast<float>(k * 17), 0});
        box->AddComponent<NavMeshObstacle>()->size = {2.0f, 1.2f, 0.8f};
      }
    }
  }});
  WalkAroundHomes(state, world, count, [fields](int i) { return FieldCentre(i / kAgentsPerTile, fields); });
}
BENCHMARK(BM_NavigationFrameFieldsApart)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_NavigationBake(benchmark::State& state) {
  mftest::TestWorld world;
  BuildBattlefield(world.scene());
  NavigationWorld& nav = NavigationWorld::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavigationBake)->Unit(benchmark::kMillisecond);

}  // namespace
