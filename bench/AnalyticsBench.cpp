// Analytics: what a frame pays to send 100 buffered level events (the hand-over to the worker),
// beside formatting those 100 lines, and the whole trip to disk (append and flush) that the
// worker does off the frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "framework/analytics/AnalyticsSink.h"

namespace {

using namespace Template;
namespace fs = std::filesystem;

constexpr int kEvents = 100;

struct TempSink {
  fs::path dir;
  std::unique_ptr<AnalyticsSink> sink;
  TempSink() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("mergefront-bench-analytics-" + std::to_string(rd()));
    AnalyticsSinkOptions o;
    o.stream = "events";
    o.file = dir / "events.jsonl";
    o.sessionId = "0123456789abcdef0123456789abcdef";
    sink = std::make_unique<AnalyticsSink>(std::move(o));
  }
  ~TempSink() {
    sink.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void AddEvents(AnalyticsSink& sink) {
  for (int i = 0; i < kEvents; ++i)
    sink.Add("level_finish", {{"level_number", i}, {"result", std::string("complete")}, {"time", 42}});
}

// The frame's part of a send: 100 lines already buffered are handed to the worker.
void BM_AnalyticsSend100Buffered(benchmark::State& state) {
  TempSink t;
  for (auto _ : state) {
    state.PauseTiming();
    t.sink->WaitWritten();
    AddEvents(*t.sink);
    state.ResumeTiming();
    t.sink->Send();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_AnalyticsSend100Buffered)->Unit(benchmark::kMicrosecond);

// Making the 100 lines (Add), the other part a frame pays.
void BM_AnalyticsFormat100(benchmark::State& state) {
  TempSink t;
  for (auto _ : state) {
    AddEvents(*t.sink);
    state.PauseTiming();
    t.sink->Send();
    t.sink->WaitWritten();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_AnalyticsFormat100)->Unit(benchmark::kMicrosecond);

// Add, send, and wait until the worker has appended and flushed the lines to disk.
void BM_AnalyticsSend100ToDisk(benchmark::State& state) {
  TempSink t;
  for (auto _ : state) {
    AddEvents(*t.sink);
    t.sink->Send();
    t.sink->WaitWritten();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_AnalyticsSend100ToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
