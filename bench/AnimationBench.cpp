// Frame costs of the soldiers' body: the animator and the rig per soldier, a whole frame of
// aiming soldiers (animation, rig, and the physics that follows their kinematic parts), and the
// fall of ragdolls. Soldiers are the game's own (BuildSoldierModel), aiming and shooting from a
// crouch, the busiest pose: four layers playing, both aims and both hands solving.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/RigBuilder.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "game/models/SoldierAnimations.h"
#include "game/models/SoldierModel.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

std::vector<SoldierBody*> Squad(mftest::TestWorld& world, int count) {
  std::vector<SoldierBody*> bodies;
  for (int i = 0; i < count; ++i) {
    GameObject* root = BuildSoldierModel(world.scene(), nullptr);
    root->transform()->SetPosition({static_cast<float>(i % 10) * 1.5f, 0, static_cast<float>(i / 10) * 1.5f});
    auto* body = root->GetComponent<SoldierBody>();
    Animator& a = *body->animator;
    a.SetBool(SoldierParameters::Aim, true);
    a.SetTrigger(SoldierParameters::Sit);
    for (auto& aim : body->aimConstraints) aim->SetWeight(1);
    body->firstHandConstraint->SetWeight(1);
    body->secondHandConstraint->SetWeight(1);
    body->aimTarget->SetPosition(root->transform()->position() + Vector3{3, 1.2f, 8});
    bodies.push_back(body);
  }
  world.Step(60);  // settled into the crouched aim
  return bodies;
}

// The animator's step and the rig's solve alone, for one soldier at a time; the target moves
// every frame and a shot goes off every twentieth, so the solve and the events never idle.
void BM_SoldierAnimatorAndRig(benchmark::State& state) {
  mftest::TestWorld world;
  std::vector<SoldierBody*> bodies = Squad(world, 10);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (SoldierBody* b : bodies) {
      b->animator->SetBool(SoldierParameters::Shoot, frame % 20 == 0);
      b->aimTarget->SetPosition(b->transform()->position() + Vector3{3.0f * static_cast<float>((frame % 60) - 30) / 30.0f, 1.2f, 8});
      b->animator->Step(1.0f / 60.0f);
      b->rig->Evaluate();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
  state.SetLabel("items = soldier frames");
}
BENCHMARK(BM_SoldierAnimatorAndRig)->Unit(benchmark::kMicrosecond);

// Whole engine frames with N crouched, aiming soldiers: what a wave of them costs a frame.
void BM_AimingSoldiersFrame(benchmark::State& state) {
  mftest::TestWorld world;
  std::vector<SoldierBody*> bodies = Squad(world, static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (SoldierBody* b : bodies)
      b->aimTarget->SetPosition(b->transform()->position() + Vector3{3.0f * static_cast<float>((frame % 60) - 30) / 30.0f, 1.2f, 8});
    world.Step();
  }
  state.counters["soldiers"] = static_cast<double>(bodies.size());
}
BENCHMARK(BM_AimingSoldiersFrame)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

// Whole frames of N ragdolls falling from the crouched aim, over their first two seconds
// (the falls themselves, before they come to rest): each iteration is the mean frame of one
// fall of all N.
void BM_RagdollFall(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  constexpr int kFrames = 120;
  std::unique_ptr<mftest::TestWorld> world;
  for (auto _ : state) {
    state.PauseTiming();
    world.reset();  // the last fall's world goes outside the timing
    world = std::make_unique<mftest::TestWorld>();
    GameObject* ground = world->Create("ground");
    ground->AddComponentWith<BoxCollider>([](BoxCollider& c) {
      c.SetCenter({0, -0.5f, 0});
      c.SetSize({60, 1, 60});
    });
    std::vector<SoldierBody*> bodies = Squad(*world, count);
    for (SoldierBody* b : bodies) {
      b->animator->SetEnabled(false);
      Destroy(b->mainCollider);
      b->FallAsRagdoll({0, 0, 1});
    }
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) world->Step();
  }
  state.counters["ragdolls"] = static_cast<double>(count);
  state.counters["s_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RagdollFall)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
