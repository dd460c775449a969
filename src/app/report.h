#pragma once
// The JSON summary printed by --report json: the run, its rounds, every stored setting, and the
// cost of its frames.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/core/engine.h"

namespace app {

struct RoundRecord {
  std::string arena;
  bool won = false;
  double duration = 0;
  std::optional<int> placement;
  int coinsAfter = 0;
};

// Frame costs in milliseconds, one entry per frame, split as the engine reports them.
struct FrameStats {
  std::vector<double> frameMs;
  double updateMs = 0;
  double physicsMs = 0;
  double renderMs = 0;
  void Add(const platform::FrameTimings& timings);
};

nlohmann::json BuildReport(const Options& options, platform::Engine& engine, const std::vector<RoundRecord>& rounds,
                           const FrameStats& stats);

}  // namespace app
