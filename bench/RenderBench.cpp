// Frame cost of the showcase at the game's portrait size, 540 x 960: drawn offscreen at high
// quality (4x multisampling and soft shadows, as a GPU draws; and the same without the samples),
// at low quality (no multisampling, one-tap shadows: a CPU renderer's default), and without
// shadows; the CPU half of the render step alone, and the whole frame with nothing drawn.
// And the level with a fight drawn offscreen, with the small meshes simplified and without.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/support/GameWorld.h"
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

// The first level as a new player plays it (the bot, seed 5, the tutorial on), 18 s in: five
// defenders shooting at the first wave. Each iteration is a whole frame (the game's step and
// its drawing, offscreen at 540 x 960, to the end of the GPU's work); a fixed count keeps both
// arguments on the same frames. Argument: the small meshes simplified (1) or not (0).
void BM_LevelFightFrameOffscreen(benchmark::State& state) {
  mftest::GameWorld world(5);
  world.RunTutorial();
  world.engine().AddSubsystem(std::make_unique<game::AutoPlayer>(true));
  world.LoadLevel(0);
  world.StepSeconds(18.0);
  std::string why;
  auto backend = engine::EglOffscreenBackend::Create(540, 960, 0, &why, engine::RenderQualityLevel::Auto);
  if (!backend) {
    state.SkipWithError(("no offscreen context: " + why).c_str());
    return;
  }
  state.SetLabel(backend->quality().Describe(backend->device()));
  auto& render = world.engine().Get<engine::RenderSystem>();
  render.SetBackend(std::move(backend));
  render.SetSimplifySmallMeshes(state.range(0) != 0);
  world.Step(10);  // programs' variants built, meshes and textures uploaded
  for (auto _ : state) world.engine().Step();
  double triangles = 0, casterTriangles = 0;
  const engine::RenderFrame& f = render.BuildFrame();
  for (const engine::CameraPass& pass : f.passes)
    for (const engine::RenderItem& i : pass.opaque)
      if (i.kind == engine::RenderItem::Kind::Mesh) triangles += static_cast<double>(i.mesh->triangles.size() / 3);
  for (const engine::RenderItem& i : f.lighting.shadowCasters)
    casterTriangles += static_cast<double>(i.mesh->triangles.size() / 3);
  state.counters["triangles"] = triangles;
  state.counters["caster_triangles"] = casterTriangles;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFightFrameOffscreen)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("simplified")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

}  // namespace
