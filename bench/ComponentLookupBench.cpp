// Component lookup: the searches every frame leans on. An object of eight components (the
// transform, six others, the one sought last), a miss on it, a lookup by an implemented
// interface, and scene-wide searches over 40 hierarchies of 10 objects.

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

// Times component searches with Google Benchmark. Each function builds its world before the timed
// loop, so setup stays out of the figures, and passes results to DoNotOptimize so the compiler
// cannot drop the search. MakeObject gives them all the same layout, in which Sought can be
// reached as itself, as Base or as IPointed, while Absent is never added.
class IPointed {
 public:
  virtual ~IPointed() = default;
  virtual int Point() const = 0;
};

// Neither filler derives from Base or IPointed, so no search here can match one and end before
// Sought.
class Filler : public engine::Behaviour {};
class Filler2 : public engine::Behaviour {};
class Base : public engine::Behaviour {};
class Sought : public Base, public IPointed {
 public:
  int Point() const override { return 1; }
};
class Absent : public engine::Behaviour {};

engine::GameObject* MakeObject(mftest::TestWorld& world, engine::Transform* parent = nullptr) {
  engine::GameObject* go = world.Create("o", parent);
  for (int i = 0; i < 3; ++i) go->AddComponent<Filler>();
  for (int i = 0; i < 3; ++i) go->AddComponent<Filler2>();
  // Must stay the last one added: the lookups are meant to pass the six fillers first.
  go->AddComponent<Sought>();
  return go;
}

void BM_GetComponentLast(benchmark::State& state) {
  mftest::TestWorld world;
  engine::GameObject* go = MakeObject(world);
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Sought>());
}
BENCHMARK(BM_GetComponentLast);

void BM_GetComponentByBaseClass(benchmark::State& state) {
  mftest::TestWorld world;
  engine::GameObject* go = MakeObject(world);
  // Only Sought derives from Base, so this finds the same component as the exact-type lookup,
  // through an upcast.
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Base>());
}
BENCHMARK(BM_GetComponentByBaseClass);

void BM_GetComponentByInterface(benchmark::State& state) {
  mftest::TestWorld world;
  engine::GameObject* go = MakeObject(world);
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<IPointed>());
}
BENCHMARK(BM_GetComponentByInterface);

void BM_GetComponentMiss(benchmark::State& state) {
  mftest::TestWorld world;
  engine::GameObject* go = MakeObject(world);
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Absent>());
}
BENCHMARK(BM_GetComponentMiss);

void BM_FindObjectsOfType400(benchmark::State& state) {
  mftest::TestWorld world;
  for (int r = 0; r < 40; ++r) {
    engine::GameObject* root = MakeObject(world);
    engine::Transform* parent = root->transform();
    // Each new object becomes the next one's parent, so a hierarchy is a chain ten deep, not nine
    // siblings under a root.
    for (int i = 0; i < 9; ++i) parent = MakeObject(world, parent)->transform();
  }
  size_t found = 0;
  for (auto _ : state) {
    auto all = world.scene().FindObjectsOfType<Sought>();
    found = all.size();
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["found"] = static_cast<double>(found);
  // 40 roots with 9 descendants each make 400 objects; change this factor along with the loops.
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_FindObjectsOfType400)->Unit(benchmark::kMicrosecond);

void BM_FindObjectOfTypeMiss400(benchmark::State& state) {
  mftest::TestWorld world;
  for (int r = 0; r < 40; ++r) {
    engine::GameObject* root = MakeObject(world);
    engine::Transform* parent = root->transform();
    for (int i = 0; i < 9; ++i) parent = MakeObject(world, parent)->transform();
  }
  // With no Absent in the scene, no match can end the search early.
  for (auto _ : state) benchmark::DoNotOptimize(world.scene().FindObjectOfType<Absent>());
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_FindObjectOfTypeMiss400)->Unit(benchmark::kMicrosecond);

}  // namespace
