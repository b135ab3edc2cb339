// What synthesising each of the game's clips costs (done once per clip per process, on first use).

#include <benchmark/benchmark.h>

#include "engine/audio/AudioClips.h"
#include "game/ui/GameSounds.h"

namespace {

void BM_SynthesiseClip(benchmark::State& state) {
  const std::string& name = game::GameSounds::Names()[static_cast<size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(game::GameSounds::Make(name));
  state.SetLabel(name);
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, 19)->Unit(benchmark::kMicrosecond);

}  // namespace
