// Physics queries and steps on scenes of the size a level has: about a hundred colliders.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// 100 colliders on a 10 x 10 grid, 2 m apart, boxes, balls and capsules in turn.
std::vector<GameObject*> BuildGrid(mftest::TestWorld& world) {
  std::vector<GameObject*> out;
  for (int i = 0; i < 100; ++i) {
    GameObject* go = world.Create("c" + std::to_string(i));
    go->transform()->SetPosition({static_cast<float>(i % 10) * 2.0f, 0.5f, static_cast<float>(i / 10) * 2.0f});
    switch (i % 3) {
      case 0:
        go->AddComponent<BoxCollider>();
        break;
      case 1:
        go->AddComponent<SphereCollider>();
        break;
      default:
        go->AddComponent<CapsuleCollider>();
    }
    out.push_back(go);
  }
  // A running scene: the broad phase has settled its tree.
  world.Step(2);
  return out;
}

enum RayKind { kDown = 0, kAlongARow = 1, kMissing = 2, kAcross = 3 };

void BM_RaycastAgainst100Colliders(benchmark::State& state) {
  mftest::TestWorld world;
  BuildGrid(world);
  Vector3 origin, direction;
  switch (state.range(0)) {
    case kDown:  // from a camera above onto one collider, as a tap on the board
      origin = {8, 20, 8};
      direction = {0, -1, 0};
      break;
    case kAlongARow:  // through ten colliders: the nearest wins
      origin = {-5, 0.5f, 8};
      direction = {1, 0, 0};
      break;
    case kMissing:  // over the whole grid, hitting nothing
      origin = {-5, 3, -5};
      direction = {1, 0, 1};
      break;
    default:  // across the grid from corner to corner, low
      origin = {-5, 0.2f, -4};
      direction = {1, 0, 0.9f};
  }
  RaycastHit hit;
  for (auto _ : state) {
    bool found = Physics::Raycast(origin, direction, hit);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(hit.distance);
  }
  state.SetLabel(state.range(0) == kMissing ? "miss" : "hit");
}
BENCHMARK(BM_RaycastAgainst100Colliders)->Arg(kDown)->Arg(kAlongARow)->Arg(kMissing)->Arg(kAcross);

// A collider moved before every ray: the query first mirrors the moved transform.
void BM_RaycastAfterAMove(benchmark::State& state) {
  mftest::TestWorld world;
  std::vector<GameObject*> grid = BuildGrid(world);
  Transform* moving = grid[55]->transform();
  RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    x = x > 1.0f ? 0.0f : x + 0.01f;
    moving->SetPosition({10 + x, 0.5f, 10});
    bool found = Physics::Raycast(Vector3{-5, 0.5f, 10}, Vector3{1, 0, 0}, hit);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_RaycastAfterAMove);

// The rocket's blast: every collider within 12 m.
void BM_OverlapSphereAmong100Colliders(benchmark::State& state) {
  mftest::TestWorld world;
  BuildGrid(world);
  size_t found = 0;
  for (auto _ : state) {
    found = Physics::OverlapSphere({9, 0, 9}, 12.0f).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_OverlapSphereAmong100Colliders);

// One fixed step with N dynamic boxes piled on a ground (settled first, then kept awake).
void BM_StepWithDynamicBodies(benchmark::State& state) {
  mftest::TestWorld world;
  GameObject* ground = world.Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponentWith<BoxCollider>([](BoxCollider& c) { c.SetSize({60, 1, 60}); });
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = world.Create("b" + std::to_string(i));
    go->transform()->SetPosition({static_cast<float>(i % 10) * 1.5f - 7, 0.5f + static_cast<float>(i / 100) * 1.1f,
                                  static_cast<float>((i / 10) % 10) * 1.5f - 7});
    go->AddComponent<BoxCollider>();
    bodies.push_back(go->AddComponent<Rigidbody>());
  }
  world.Step(60);
  for (auto _ : state) {
    for (Rigidbody* rb : bodies) rb->WakeUp();
    world.engine().StepWith(1.0 / 60.0);
  }
}
BENCHMARK(BM_StepWithDynamicBodies)->Arg(10)->Arg(100);

}  // namespace
