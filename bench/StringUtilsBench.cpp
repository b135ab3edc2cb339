// Cost of the money and duration texts, which a counter may ask for every frame.
#include <benchmark/benchmark.h>

#include <array>

#include "framework/utils/NumberFormat.h"
#include "framework/utils/StringUtils.h"

namespace {

// One amount from each row, so the average covers the cut and the scaled forms alike.
constexpr std::array<float, 6> kFloatAmounts{12.5f, 1234.5f, 1234567.0f, 1.5e9f, 5e14f, 2.5e36f};
constexpr std::array<int, 4> kIntAmounts{20, 12345, 2500000, 2147483647};

void BM_ToKMBFloat(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Template::StringUtils::ToKMB(kFloatAmounts[i]));
    i = (i + 1) % kFloatAmounts.size();
  }
}
BENCHMARK(BM_ToKMBFloat);

void BM_ToKMBInt(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Template::StringUtils::ToKMB(kIntAmounts[i]));
    i = (i + 1) % kIntAmounts.size();
  }
}
BENCHMARK(BM_ToKMBInt);

void BM_DurationOneLineWithSeconds(benchmark::State& state) {
  float seconds = 3725.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Template::StringUtils::ToDateFromSecondsOneLineWithSeconds(seconds));
    seconds += 1.0f;
  }
}
BENCHMARK(BM_DurationOneLineWithSeconds);

void BM_FormatFloat(benchmark::State& state) {
  float v = 0.1f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Template::NumberFormat::FormatFloat(v));
    v *= 1.0001f;
    if (v > 1e30f) v = 0.1f;  // stay finite: infinity is a short cut
  }
}
BENCHMARK(BM_FormatFloat);

}  // namespace
