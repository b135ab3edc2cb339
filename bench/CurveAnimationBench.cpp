// Frame cost of curve animations against tweens doing the same work: 500 objects whose scale
// swings back and forth, driven by a ping-pong curve clip (one shared clip) or by an endless yoyo
// scale tween each. The frame around them (an empty scene otherwise) is the same in both.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/CurveAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr int kObjects = 500;

void BM_CurveAnimationFrame(benchmark::State& state) {
  mftest::TestWorld world;
  auto clip = std::make_shared<CurveClip>();
  clip->name = "Swing";
  clip->wrap = CurveWrap::PingPong;
  clip->Bind("", CurveProperty::LocalScale, AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 1.2f));
  for (int i = 0; i < kObjects; ++i)
    world.Create("Box")->AddComponentWith<CurveAnimation>([&](CurveAnimation& a) { a.clip = clip; });
  world.Step(2);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CurveAnimationFrame);

void BM_TweenScaleFrame(benchmark::State& state) {
  mftest::TestWorld world;
  for (int i = 0; i < kObjects; ++i) {
    GameObject* go = world.Create("Box");
    Tweens::Scale(go->transform(), 1.2f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  }
  world.Step(2);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_TweenScaleFrame);

void BM_SmoothDampVector3(benchmark::State& state) {
  Vector3 at, velocity;
  Vector3 goal{3, 4, 5};
  int i = 0;
  for (auto _ : state) {
    at = Vector3::SmoothDamp(at, goal, velocity, 0.1f, Mathf::Infinity, 1.0f / 60.0f);
    if (++i % 120 == 0) goal = -goal;
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_SmoothDampVector3);

}  // namespace
