// What a recording costs at the game's portrait size, 540 x 960: encoding one frame of the
// showcase as the recorder writes it, and whole showcase frames drawn offscreen (4x
// multisampled, as headless recordings draw) with every frame kept, against none kept.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshots.h"
#include "engine/render/backends/EglOffscreenBackend.h"
#include "game/showcase/ShowcaseScene.h"
#include "tests/support/TestWorld.h"

namespace {

std::unique_ptr<mftest::TestWorld> World(benchmark::State& state) {
  auto world = std::make_unique<mftest::TestWorld>();
  std::string why;
  auto backend = engine::EglOffscreenBackend::Create(540, 960, 4, &why);
  if (!backend) {
    state.SkipWithError(("no offscreen context: " + why).c_str());
    return nullptr;
  }
  world->engine().Get<engine::RenderSystem>().SetBackend(std::move(backend));
  world->engine().LoadSceneNow(engine::SceneEntry{"showcase", &game::BuildShowcase});
  world->Step(70);
  return world;
}

void BM_RecordingEncodeFrame(benchmark::State& state) {
  auto world = World(state);
  if (!world) return;
  engine::Bitmap frame;
  if (!world->engine().Get<engine::RenderSystem>().ReadPixels(frame)) {
    state.SkipWithError("the frame could not be read");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::Screenshots::EncodePng(frame));
}
BENCHMARK(BM_RecordingEncodeFrame)->Unit(benchmark::kMillisecond);

// range(0): 1 keeps every frame (a recording at 60 fps), 0 keeps none.
void BM_RecordingShowcaseFrame(benchmark::State& state) {
  auto world = World(state);
  if (!world) return;
  engine::FrameRecorder* recorder = nullptr;
  if (state.range(0)) {
    auto dir = world->profile() / "recording";
    std::filesystem::create_directories(dir);
    auto made = std::make_unique<engine::FrameRecorder>(dir, 60.0);
    recorder = made.get();
    world->engine().AddSubsystem(std::move(made));
  }
  for (auto _ : state) world->Step();
  if (recorder) recorder->Flush();
}
BENCHMARK(BM_RecordingShowcaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
