// Frame cost of the showcase at the game's portrait size, 540 x 960: drawn offscreen (with and
// without 4x multisampling, as headless screenshots draw; with and without shadows), the CPU half of the render step
// alone, and the whole frame with nothing drawn.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backends/EglOffscreenBackend.h"
#include "game/showcase/ShowcaseScene.h"
#include "tests/support/TestWorld.h"

namespace {

std::unique_ptr<mftest::TestWorld> ShowcaseWorld(int samples, benchmark::State& state) {
  auto world = std::make_unique<mftest::TestWorld>();
  if (samples >= 0) {
    std::string why;
    auto backend = engine::EglOffscreenBackend::Create(540, 960, samples, &why);
    if (!backend) {
      state.SkipWithError(("no offscreen context: " + why).c_str());
      return nullptr;
    }
    state.SetLabel(backend->device());
    world->engine().Get<engine::RenderSystem>().SetBackend(std::move(backend));
  }
  world->engine().LoadSceneNow(engine::SceneEntry{"showcase", &game::BuildShowcase});
  // Past the first frames: shaders compiled, meshes uploaded, the first burst in the air.
  world->Step(70);
  return world;
}

void BM_ShowcaseFrameOffscreen(benchmark::State& state) {
  engine::QualitySettings::SetShadows(state.range(1) ? engine::ShadowQuality::All : engine::ShadowQuality::Disable);
  auto world = ShowcaseWorld(static_cast<int>(state.range(0)), state);
  if (!world) return;
  for (auto _ : state) world->Step();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  engine::QualitySettings::Reset();
}
BENCHMARK(BM_ShowcaseFrameOffscreen)
    ->ArgsProduct({{0, 4}, {1, 0}})
    ->ArgNames({"samples", "shadows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ShowcaseBuildFrame(benchmark::State& state) {
  auto world = ShowcaseWorld(-1, state);
  auto& render = world->engine().Get<engine::RenderSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(render.BuildFrame().passes.size());
}
BENCHMARK(BM_ShowcaseBuildFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowcaseFrameNull(benchmark::State& state) {
  auto world = ShowcaseWorld(-1, state);
  for (auto _ : state) world->Step();
}
BENCHMARK(BM_ShowcaseFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace
