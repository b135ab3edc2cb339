// The UI raycast over a screen of 200 elements: what a tap costs the event system, and what a
// per-frame "is the pointer over the UI" query costs the settings menu; its cost per element
// from 50 to 1000 elements; building its lists, and whole frames of it drawn and headless.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::ui;

namespace {

// 20 panels of 10 overlapping images each, in a grid over the whole canvas.
void BuildScreen(mftest::TestWorld& world) {
  Canvas* canvas = UIFactory::CreateCanvas(world.scene(), "Canvas");
  for (int p = 0; p < 20; ++p) {
    Vector2 at{-405.0f + 270.0f * static_cast<float>(p % 4), -768.0f + 384.0f * static_cast<float>(p / 4)};
    RectTransform* panel = UIFactory::CreateElement("panel", canvas->transform(), at, {260, 370});
    for (int i = 0; i < 10; ++i)
      UIFactory::CreateImage("item", panel, {static_cast<float>(i * 8 - 40), static_cast<float>(i * 12 - 60)}, {200, 200});
  }
}

void BM_UIRaycastAll200(benchmark::State& state) {
  mftest::TestWorld world;
  BuildScreen(world);
  world.Step();
  EventSystem* es = EventSystem::Current();
  PointerEventData e;
  std::vector<RaycastResult> hits;
  float x = 0;
  double total = 0;
  for (auto _ : state) {
    e.position = {20.0f + x, 480.0f};
    x = x >= 500 ? 0 : x + 1;
    es->RaycastAll(e, hits);
    total += static_cast<double>(hits.size());
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hitsPerCast"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UIRaycastAll200);

// The raycast's cost per element as the screen grows: N / 10 panels in a square grid over the
// canvas, each of 10 overlapping images sized to its panel, so a cast hits about as many
// elements at every size and the figure is the walk over the rest.
void BuildScaledScreen(mftest::TestWorld& world, int elements) {
  Canvas* canvas = UIFactory::CreateCanvas(world.scene(), "Canvas");
  const int panels = std::max(1, elements / 10);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(panels))));
  const Vector2 cell{1080.0f / static_cast<float>(side), 1920.0f / static_cast<float>(side)};
  for (int p = 0; p < panels; ++p) {
    Vector2 at{-540.0f + cell.x * (static_cast<float>(p % side) + 0.5f), -960.0f + cell.y * (static_cast<float>(p / side) + 0.5f)};
    RectTransform* panel = UIFactory::CreateElement("panel", canvas->transform(), at, cell * 0.95f);
    for (int i = 0; i < 10; ++i) {
      Vector2 offset{cell.x * 0.03f * static_cast<float>(i - 5), cell.y * 0.03f * static_cast<float>(i - 5)};
      UIFactory::CreateImage("item", panel, offset, cell * 0.7f);
    }
  }
}

void BM_UIRaycastPerElement(benchmark::State& state) {
  mftest::TestWorld world;
  const int elements = static_cast<int>(state.range(0));
  BuildScaledScreen(world, elements);
  world.Step();
  EventSystem* es = EventSystem::Current();
  PointerEventData e;
  std::vector<RaycastResult> hits;
  // Points spread over the whole screen, so every size is cast at where its panels are.
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  uint32_t k = 0;
  double total = 0;
  for (auto _ : state) {
    ++k;
    e.position = {w * static_cast<float>((k * 37u) % 101u) / 101.0f, h * static_cast<float>((k * 53u) % 97u) / 97.0f};
    es->RaycastAll(e, hits);
    total += static_cast<double>(hits.size());
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hitsPerCast"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["perElement"] = benchmark::Counter(static_cast<double>(elements) + 1.0,
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UIRaycastPerElement)->Arg(50)->Arg(200)->Arg(1000);

// The first raycast after the hierarchy changed walks the scene again.
void BM_UIRaycastAfterHierarchyChange200(benchmark::State& state) {
  mftest::TestWorld world;
  BuildScreen(world);
  world.Step();
  EventSystem* es = EventSystem::Current();
  PointerEventData e;
  e.position = {200, 480};
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    UISystem::MarkHierarchyChanged();
    es->RaycastAll(e, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_UIRaycastAfterHierarchyChange200);

void BM_UIBuildDrawLists200(benchmark::State& state) {
  mftest::TestWorld world;
  BuildScreen(world);
  world.Step();
  UISystem& ui = world.engine().Get<UISystem>();
  std::vector<DrawList2D> lists;
  for (auto _ : state) {
    lists.clear();
    ui.BuildDrawLists(lists);
    benchmark::DoNotOptimize(lists.data());
  }
}
BENCHMARK(BM_UIBuildDrawLists200);

// A backend that takes every frame and draws nothing: what the UI costs a drawn frame on the CPU.
class TakesEveryFrame final : public RenderBackend {
 public:
  const char* name() const override { return "takes every frame"; }
  void Draw(const RenderFrame& frame) override { benchmark::DoNotOptimize(frame.screenLists.data()); }
};

// Whole frames of the 200-element screen: drawn (lists built and handed over), and headless.
void BM_UIFrame200(benchmark::State& state) {
  mftest::TestWorld world;
  BuildScreen(world);
  if (state.range(0) == 1) world.engine().Get<RenderSystem>().SetBackend(std::make_unique<TakesEveryFrame>());
  world.Step();
  for (auto _ : state) world.engine().Step();
  state.SetLabel(state.range(0) == 1 ? "drawn" : "headless");
}
BENCHMARK(BM_UIFrame200)->Arg(1)->Arg(0);

}  // namespace
