// What synthesising each built-in clip costs (done once per clip per process, on first use).

#include <benchmark/benchmark.h>

#include "engine/audio/AudioClips.h"
#include "engine/audio/ClipSynth.h"

namespace {

void BM_SynthesiseClip(benchmark::State& state) {
  const std::string& name = engine::AudioClips::BuiltInNames()[static_cast<size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::Make(name));
  state.SetLabel(name);
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
