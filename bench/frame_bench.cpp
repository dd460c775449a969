// Frame cost of each arena with its full cast, the cost of the same scene's physics step alone,
// and the cost of loading its scene. Each arena in kArenas gets all three, named after it
// (ArenaFrame/classic, ArenaPhysicsStep/classic, ArenaSceneLoad/classic).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "characters/controls.h"
#include "characters/hexa_player_controller.h"
#include "characters/player_controller.h"
#include "core/game_manager.h"
#include "core/prototype_manager.h"
#include "platform/core/scene_api.h"
#include "platform/physics/physics_world.h"
#include "platform/testing/harness.h"
#include "scenes/arenas.h"
#include "ui/menu.h"
#include "ui/ui_manager.h"

namespace {

// The arenas measured: one line each.
constexpr scenes::Arena kArenas[] = {
    scenes::Arena::Classic,
    scenes::Arena::Hexagon,
    scenes::Arena::Crown,
    scenes::Arena::Tiles,
};

// The arena in play: the start pressed (the crown chase starts by itself), every bot in and
// moving. False when no round started.
bool StartRound(platform::testing::Harness& harness, scenes::Arena arena) {
  scenes::RegisterArena(harness.Engine(), arena);
  harness.LoadScene(scenes::kBootScene);
  harness.StepSeconds(1.5);
  if (auto* hud = platform::FindObjectOfType<UIManager>()) {
    // The round HUD: the countdown spawns the bots, the joystick shows when the floor comes alive.
    harness.Click(*hud->startBtn);
    harness.StepSeconds(4);
    return hud->joystickPanel && hud->joystickPanel->activeInHierarchy() && !hud->isGameEnded();
  }
  if (PrototypeManager::instance) return !PrototypeManager::instance->decided();
  if (auto* menu = platform::FindObjectOfType<Menu>()) harness.Click(*menu->startButton);
  harness.StepSeconds(6);
  return GameManager::Instance && GameManager::Instance->State() == GameManager::GameState::Game;
}

// Frames of the first five seconds of a round, while the whole cast is on the island: the round is
// started again (outside the timing) every 300 frames, so the figure never drifts towards an
// emptier island as bots fall off.
void ArenaFrame(benchmark::State& state, scenes::Arena arena) {
  constexpr int kWindowFrames = 300;
  auto harness = std::make_unique<platform::testing::Harness>();
  if (!StartRound(*harness, arena)) {
    state.SkipWithError("the round did not start");
    return;
  }
  const std::size_t cast = platform::FindObjectsOfType<PlayerController>().size() +
                           platform::FindObjectsOfType<Controls>().size() +
                           platform::FindObjectsOfType<HexaPlayerController>().size();
  int frames = 0;
  for (auto _ : state) {
    if (frames == kWindowFrames) {
      state.PauseTiming();
      harness.reset();
      harness = std::make_unique<platform::testing::Harness>();
      StartRound(*harness, arena);
      frames = 0;
      state.ResumeTiming();
    }
    harness->Step();
    ++frames;
  }
  state.SetLabel(fmt::format("one 1/60 s frame, the first 5 s of a round, {} characters", cast));
}

// One 0.02 s physics step of the same scene, without the game's hooks, the UI or the animators.
// A 1/60 s frame holds 0.83 of them on average.
void ArenaPhysicsStep(benchmark::State& state, scenes::Arena arena) {
  platform::testing::Harness harness;
  if (!StartRound(harness, arena)) {
    state.SkipWithError("the round did not start");
    return;
  }
  auto* physics = harness.Engine().GetSystem<platform::PhysicsWorld>();
  if (!physics) {
    state.SkipWithError("no physics world");
    return;
  }
  for (auto _ : state) physics->FixedStep(0.02);
}

void ArenaSceneLoad(benchmark::State& state, scenes::Arena arena) {
  platform::testing::Harness harness;
  scenes::RegisterArena(harness.Engine(), arena);
  harness.LoadScene(scenes::kBootScene);
  for (auto _ : state) {
    harness.LoadScene(scenes::kArenaScene);
    harness.Step();
  }
}

// Registered before main runs, as BENCHMARK() would.
const bool registered = [] {
  for (const scenes::Arena arena : kArenas) {
    if (!scenes::ArenaAvailable(arena)) continue;
    const std::string name(scenes::ArenaName(arena));
    benchmark::RegisterBenchmark(("ArenaFrame/" + name).c_str(), ArenaFrame, arena)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ArenaPhysicsStep/" + name).c_str(), ArenaPhysicsStep, arena)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ArenaSceneLoad/" + name).c_str(), ArenaSceneLoad, arena)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
