// The board: one frame of the level with a full board while the finger drags a piece over it
// (two raycasts, nine highlights, nine follows, the UI's layout and events, no drawing), the
// same level standing still and changing the money, and a headless minute of the bot's play, as
// game seconds per wall second.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "framework/monetization/MoneySystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/board/Cell.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "tests/support/GameWorld.h"

namespace {

engine::Vector2 ScreenOf(game::Cell* cell) {
  engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(cell->Point()->position());
  return {p.x, p.y};
}

// The level with a full board: nine pieces bought, the frames after each purchase stepped.
game::Table* FillBoard(mftest::GameWorld& world) {
  world.LoadLevel(1);
  world.Step(2);
  auto* table = world.scene().FindObjectOfType<game::Table>();
  Template::MoneySystem::SetPlayerMoney(100000);
  for (int i = 0; i < 9; ++i) {
    game::SpawnButton::Index = i % 4;
    game::SpawnButton* button = world.scene().FindObjectsOfType<game::SpawnButton>()[0];
    button->Click();
    world.Step(4);
  }
  world.Step(60);
  return table;
}

void BM_BoardFrameWhileDragging(benchmark::State& state) {
  mftest::GameWorld world;
  game::Table* table = FillBoard(world);
  engine::Vector2 a = ScreenOf(table->CellAt(0, 0)), b = ScreenOf(table->CellAt(2, 2));
  engine::Input::InjectPointerMove(a);
  engine::Input::InjectPointerDown(a);
  world.Step();
  int frame = 0;
  for (auto _ : state) {
    // Back and forth across the board, never released.
    float t = static_cast<float>(frame++ % 60) / 59.0f;
    engine::Input::InjectPointerMove(engine::Vector2::Lerp(a, b, t < 0.5f ? t * 2 : 2 - t * 2));
    world.engine().Step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardFrameWhileDragging)->Unit(benchmark::kMicrosecond);

// A steady frame of the level with a full board and no input: layout, the UI's draw lists (or
// not), the board's and the screens' own updates, headless.
void BM_LevelFrameIdle(benchmark::State& state) {
  mftest::GameWorld world;
  FillBoard(world);
  for (auto _ : state) world.engine().Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameIdle)->Unit(benchmark::kMicrosecond);

// The same frame when it also changes the player's money (a sale, a reward): the money
// displays update and the preferences have something to write.
void BM_LevelFrameChangingMoney(benchmark::State& state) {
  mftest::GameWorld world;
  FillBoard(world);
  for (auto _ : state) {
    Template::MoneySystem::SetPlayerMoney(int64_t{Template::MoneySystem::PlayerMoney()} + 1);
    world.engine().Step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameChangingMoney)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One minute of game time (3,600 frames on the fixed clock) of the bot's play from the start.
void BM_AutoplayMinute(benchmark::State& state) {
  for (auto _ : state) {
    mftest::GameWorld world(1);
    world.engine().AddSubsystem(std::make_unique<game::AutoPlayer>(true));
    world.LoadLevel(0);
    for (int i = 0; i < 3600; ++i) world.engine().Step();
  }
  // Game seconds per wall second.
  state.counters["game_per_wall"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
