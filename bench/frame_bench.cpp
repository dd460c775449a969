// Frame cost of each arena with its full cast, the cost of the same scene's physics step alone,
// and the cost of loading its scene.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "characters/player_controller.h"
#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/physics/physics_world.h"
#include "platform/testing/harness.h"
#include "scenes/arenas.h"
#include "ui/menu.h"

namespace {

// The classic arena in play: the start pressed, all twelve bots on the island and wandering.
void StartClassicRound(platform::testing::Harness& harness) {
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
  harness.LoadScene(scenes::kBootScene);
  harness.StepSeconds(1.5);
  if (auto* menu = platform::FindObjectOfType<Menu>()) harness.Click(*menu->startButton);
  harness.StepSeconds(6);
}

void BM_ClassicArenaFrame(benchmark::State& state) {
  platform::testing::Harness harness;
  StartClassicRound(harness);
  if (!GameManager::Instance || GameManager::Instance->State() != GameManager::GameState::Game) {
    state.SkipWithError("the round did not start");
    return;
  }
  for (auto _ : state) harness.Step();
  state.SetLabel(
      fmt::format("one 1/60 s frame, {} characters", platform::FindObjectsOfType<PlayerController>().size()));
}
BENCHMARK(BM_ClassicArenaFrame)->Unit(benchmark::kMicrosecond);

// One 0.02 s physics step of the same scene, without the game's hooks, the UI or the animators.
// A 1/60 s frame holds 0.83 of them on average.
void BM_ClassicArenaPhysicsStep(benchmark::State& state) {
  platform::testing::Harness harness;
  StartClassicRound(harness);
  auto* physics = harness.Engine().GetSystem<platform::PhysicsWorld>();
  if (!physics) {
    state.SkipWithError("no physics world");
    return;
  }
  for (auto _ : state) physics->FixedStep(0.02);
}
BENCHMARK(BM_ClassicArenaPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_ClassicArenaSceneLoad(benchmark::State& state) {
  platform::testing::Harness harness;
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
  harness.LoadScene(scenes::kBootScene);
  for (auto _ : state) {
    harness.LoadScene(scenes::kArenaScene);
    harness.Step();
  }
}
BENCHMARK(BM_ClassicArenaSceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
