#pragma once
// The JSON summary printed by --report json: the run, its rounds, every stored setting, and the
// cost of its frames.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/command_line.h"
#include "platform/core/engine.h"

namespace app {

// A bot out of the round: when (seconds from the round's start), and whether the player's strike
// sent it (its last strike came this long before, when there was one).
struct BotFallRecord {
  double at = 0;
  bool byPlayer = false;
  std::optional<double> sinceStrike{};
};

struct RoundRecord {
  std::string arena;
  bool won = false;
  double duration = 0;
  std::optional<int> placement;
  int coinsAfter = 0;
  // Crown chase rounds only: whether the player held the crown at the end.
  std::optional<bool> heldCrown;
  std::vector<BotFallRecord> botFalls{};
};

// Frame costs in milliseconds, split as the engine reports them, in a fixed amount of memory however
// long the run: exact count, mean and extremes, and frame-time quantiles read from logarithmic bins
// (each bin spans 2 %, so a quantile is within 1 % of the frame time it stands for).
class FrameStats {
 public:
  void Add(const platform::FrameTimings& timings);

  std::uint64_t Count() const { return count_; }
  double MeanFrameMs() const;
  double MaxFrameMs() const { return count_ == 0 ? 0.0 : maxFrameMs_; }
  // Nearest-rank quantile of the frame time, p in [0, 1]; 0 when no frame was added.
  double FrameMsQuantile(double p) const;
  double MeanUpdateMs() const;
  double MeanPhysicsMs() const;
  double MeanRenderMs() const;

  // Bin i (1 ≤ i ≤ kBins) holds frame times in [kLowestMs·kRatio^(i-1), kLowestMs·kRatio^i); bin 0
  // holds shorter ones and the last bin longer ones (about 400 s and up).
  static constexpr double kLowestMs = 0.001;
  static constexpr double kRatio = 1.02;
  static constexpr std::size_t kBins = 1000;

 private:
  std::array<std::uint64_t, kBins + 2> bins_{};
  std::uint64_t count_ = 0;
  double frameMsSum_ = 0;
  double minFrameMs_ = 0;
  double maxFrameMs_ = 0;
  double updateMsSum_ = 0;
  double physicsMsSum_ = 0;
  double renderMsSum_ = 0;
};

nlohmann::json BuildReport(const Options& options, platform::Engine& engine, const std::vector<RoundRecord>& rounds,
                           const FrameStats& stats);

}  // namespace app
