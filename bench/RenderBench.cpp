// Frame cost of the showcase at the game's portrait size, 540 x 960: drawn offscreen at high
// quality (4x multisampling and soft shadows, as a GPU draws; and the same without the samples),
// at low quality (no multisampling, one-tap shadows: a CPU renderer's default), and without
// shadows; the CPU half of the render step alone, and the whole frame with nothing drawn.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backends/EglOffscreenBackend.h"
#include "game/showcase/ShowcaseScene.h"
#include "tests/support/TestWorld.h"

namespace {

std::unique_ptr<mftest::TestWorld> ShowcaseWorld(int samples, benchmark::State& state,
                                                 engine::RenderQualityLevel quality = engine::RenderQualityLevel::High) {
  auto world = std::make_unique<mftest::TestWorld>();
  if (samples >= 0) {
    std::string why;
    auto backend = engine::EglOffscreenBackend::Create(540, 960, samples, &why, quality);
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

// Arguments: samples asked for, quality (1 high, 0 low: which drops the samples), shadows.
void BM_ShowcaseFrameOffscreen(benchmark::State& state) {
  engine::QualitySettings::SetShadows(state.range(2) ? engine::ShadowQuality::All : engine::ShadowQuality::Disable);
  auto quality = state.range(1) ? engine::RenderQualityLevel::High : engine::RenderQualityLevel::Low;
  auto world = ShowcaseWorld(static_cast<int>(state.range(0)), state, quality);
  if (!world) return;
  for (auto _ : state) world->Step();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  engine::QualitySettings::Reset();
}
BENCHMARK(BM_ShowcaseFrameOffscreen)
    ->Args({4, 1, 1})
    ->Args({0, 1, 1})
    ->Args({4, 0, 1})
    ->Args({4, 0, 0})
    ->ArgNames({"samples", "high", "shadows"})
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
