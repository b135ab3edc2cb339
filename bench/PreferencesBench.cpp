// What the preferences cost a frame: a frame of an empty scene that changes the player's money
// through the money system (the store then has something to write), beside the same frame that
// changes nothing. The profile folder is on the real disk, so a write there costs what it costs
// a player.

#include <benchmark/benchmark.h>

#include "engine/platform/Preferences.h"
#include "framework/monetization/MoneySystem.h"
#include "tests/support/TestWorld.h"

namespace {

void BM_FrameChangingMoney(benchmark::State& state) {
  mftest::TestWorld world;
  Template::MoneySystem::SetPlayerMoney(0);
  world.Step();
  for (auto _ : state) {
    Template::MoneySystem::SetPlayerMoney(int64_t{Template::MoneySystem::PlayerMoney()} + 1);
    world.engine().Step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameChangingMoney)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameNotChangingMoney(benchmark::State& state) {
  mftest::TestWorld world;
  Template::MoneySystem::SetPlayerMoney(0);
  world.Step();
  for (auto _ : state) {
    Template::MoneySystem::SetPlayerMoney(0);
    world.engine().Step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameNotChangingMoney)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
