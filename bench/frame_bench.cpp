// Frame cost of each arena with its full cast, and the cost of loading its scene.

#include <benchmark/benchmark.h>

#include "platform/testing/harness.h"
#include "scenes/arenas.h"

namespace {

void BM_ClassicArenaFrame(benchmark::State& state) {
  platform::testing::Harness harness;
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
  harness.LoadScene(scenes::kBootScene);
  harness.LoadScene(scenes::kArenaScene);
  harness.Step(60);
  for (auto _ : state) harness.Step();
  state.SetLabel("one 1/60 s frame");
}
BENCHMARK(BM_ClassicArenaFrame);

void BM_ClassicArenaSceneLoad(benchmark::State& state) {
  platform::testing::Harness harness;
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
  harness.LoadScene(scenes::kBootScene);
  for (auto _ : state) {
    harness.LoadScene(scenes::kArenaScene);
    harness.Step();
  }
}
BENCHMARK(BM_ClassicArenaSceneLoad);

}  // namespace
