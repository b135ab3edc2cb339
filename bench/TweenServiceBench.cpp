// The tween service's frame update with 10,000 active tweens of one kind; items/s is tweens
// advanced per second, so 1e9 / items_per_second is nanoseconds per tween per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::LoopType;
using engine::Transform;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// Used as an int for loop bounds, vector sizes and item counts, so the population that is updated
// and the one that is reported cannot drift apart.
constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Selects the factory that Start calls. A new kind needs both a case in Start and a
// BENCHMARK_CAPTURE line; without the case its handle would stay a default one.
enum class Kind {
  LocalMove,
  Move,
  Rotate,
  FullTurn,
  Scale,
  PunchScale,
  ShakePosition,
  ShakeRotation,
  Float,
  Typewriter,
  DelayedCall
};

// One engine with a scene of plain objects, one per tween. Callbacks made in Start capture this
// world's address and pointers into its values, so it must stay in place while the tweens run.
struct BenchWorld {
  engine::Engine engine;
  std::vector<Transform*> transforms;
  // Sized once and not resized afterwards, because the Float tweens hold pointers to single
  // elements.
  std::vector<float> values = std::vector<float>(kTweens);
  std::string text;

  BenchWorld() {
    engine::Scene& scene = engine.LoadEmptyScene("Bench");
    transforms.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) transforms.push_back(scene.CreateGameObject("t")->transform());
  }

  // Endless loops, so every tween stays active for the whole run.
  void Start(Kind kind) {
    for (int i = 0; i < kTweens; ++i) {
      Transform* t = transforms[static_cast<size_t>(i)];
      // Lengths run from 1 second for the first tween to 10.999 for the last, which spreads the
      // loop ends over many frames instead of bunching them in one.
      float d = 1.0f + 0.001f * static_cast<float>(i);
      engine::Tween h;
      switch (kind) {
        case Kind::LocalMove: h = Tweens::LocalMove(t, {1, 2, 3}, d); break;
        case Kind::Move: h = Tweens::Move(t, {1, 2, 3}, d); break;
        case Kind::Rotate: h = Tweens::Rotate(t, {0, 90, 0}, d); break;
        case Kind::FullTurn: h = Tweens::Rotate(t, {0, 270, 30}, d, engine::RotateMode::FullTurn); break;
        case Kind::Scale: h = Tweens::Scale(t, 1.1f, d); break;
        case Kind::PunchScale: h = Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, d); break;
        case Kind::ShakePosition: h = Tweens::ShakePosition(t, d, 0.7f); break;
        case Kind::ShakeRotation: h = Tweens::ShakeRotation(t, d, 5.0f); break;
        case Kind::Float: {
          float* v = &values[static_cast<size_t>(i)];
          // Captures the element's pointer by value, since v itself is gone when this case ends.
          h = Tweens::ToFloat(t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, d);
          break;
        }
        case Kind::Typewriter:
          h = Tweens::Typewriter(t, [this](const std::string& s) { text = s; }, "<sprite=4> LEVEL 12 <color=#ff0000>x</color>", d);
          break;
        // At 1/60 second per update a million seconds takes about 60 million updates, so this
        // measures the waiting, not the call. The length d plays no part here.
        case Kind::DelayedCall: h = Tweens::DelayedCall(1e6f, [] {}, t); break;
      }
      // Punches and shakes start over on each loop, while the others run back and forth between
      // their two ends.
      const bool shape = kind == Kind::PunchScale || kind == Kind::ShakePosition || kind == Kind::ShakeRotation;
      h.SetLoops(-1, shape ? LoopType::Restart : LoopType::Yoyo);
    }
  }
};

// World building and tween creation stay outside the timed loop, so only the service's update is
// measured.
void BM_TweenUpdate(benchmark::State& state, Kind kind) {
  BenchWorld world;
  world.Start(kind);
  auto& service = world.engine.Get<engine::TweenService>();
  service.Update(kFrame, kFrame);  // first frame reads the start values
  for (auto _ : state) service.Update(kFrame, kFrame);
  // A different count would make the items figure below wrong, so the run is reported as an error
  // instead.
  if (service.activeCount() != kTweens) state.SkipWithError("tweens ended during the run");
  state.SetItemsProcessed(state.iterations() * kTweens);
}

BENCHMARK_CAPTURE(BM_TweenUpdate, local_move, Kind::LocalMove)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, move, Kind::Move)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, rotate, Kind::Rotate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, full_turn, Kind::FullTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, scale, Kind::Scale)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, punch_scale, Kind::PunchScale)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, shake_position, Kind::ShakePosition)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, shake_rotation, Kind::ShakeRotation)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, float_setter, Kind::Float)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, typewriter, Kind::Typewriter)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenUpdate, delayed_call, Kind::DelayedCall)->Unit(benchmark::kMicrosecond);

// The floor under the move figures: the same transforms set directly, no service.
void BM_DirectLocalPosition(benchmark::State& state) {
  // Start is not called on this world, so no tween competes for the transforms.
  BenchWorld world;
  float x = 0.0f;
  for (auto _ : state) {
    // Moves the target on, so that passes do not keep writing one constant position.
    x += 0.001f;
    for (Transform* t : world.transforms) t->SetLocalPosition({x, 2, 3});
    // Makes the compiler treat the written positions as observed, so it cannot drop the stores.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_DirectLocalPosition)->Unit(benchmark::kMicrosecond);

// Churn: 10,000 tweens made, played one frame, killed and swept, every iteration. Slots are
// reused, so after the first round this allocates only the callbacks' captures.
void BM_TweenCreateAndKill(benchmark::State& state) {
  BenchWorld world;
  auto& service = world.engine.Get<engine::TweenService>();
  // Allocated before timing starts; the loop then assigns over the same handles.
  std::vector<engine::Tween> handles(kTweens);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i)
      handles[static_cast<size_t>(i)] = Tweens::LocalMove(world.transforms[static_cast<size_t>(i)], {1, 2, 3}, 1.0f);
    service.Update(kFrame, kFrame);
    // Killing comes after one played frame, and the second update then does the sweeping. An
    // item's time therefore covers creation, both updates and the kill, and is not comparable with
    // BM_TweenUpdate's time for one frame.
    for (auto& h : handles) h.Kill();
    service.Update(kFrame, kFrame);
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenCreateAndKill)->Unit(benchmark::kMicrosecond);

}  // namespace
