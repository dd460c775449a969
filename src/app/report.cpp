/*
 * Gathers the cost of a run's frames and turns it, with the rounds and stored settings, into one
 * JSON object. Add files each frame time into a logarithmic bin and updates running sums and
 * extremes. The means divide those sums by the count, while quantiles walk the bins. BuildReport
 * only reads the stats, so frames added after it runs are missing from its result.
 */
#include "app/report.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/utf8.h"

namespace app {

namespace {
double Round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

// Maps a time to its index in bins_ by counting how many factors of kRatio lie between kLowestMs
// and it. For 1 ms, log(1000) / log(1.02) is about 348.8, so the floor is 348 and the bin 349.
std::size_t BinOf(double ms) {
  // Written as a negated >= so that NaN, which fails every comparison, lands in bin 0 along with
  // times that are too short.
  if (!(ms >= FrameStats::kLowestMs)) return 0;
  const double steps = std::floor(std::log(ms / FrameStats::kLowestMs) / std::log(FrameStats::kRatio));
  // The cap is applied while the value is still a double, because casting an infinite or huge one
  // to an integer is undefined. The largest result is kBins + 1, the last index of bins_.
  return static_cast<std::size_t>(std::min(steps, static_cast<double>(FrameStats::kBins))) + 1;
}

// The geometric middle of a bin, which is within half a bin's ratio of everything in it.
double MiddleOf(std::size_t bin) {
  return FrameStats::kLowestMs * std::pow(FrameStats::kRatio, static_cast<double>(bin) - 0.5);
}
}  // namespace

void FrameStats::Add(const platform::FrameTimings& timings) {
  const double ms = timings.frameMs;
  ++bins_[BinOf(ms)];
  // The first frame seeds both extremes; otherwise the initial 0 would stay the minimum for good.
  minFrameMs_ = count_ == 0 ? ms : std::min(minFrameMs_, ms);
  maxFrameMs_ = count_ == 0 ? ms : std::max(maxFrameMs_, ms);
  ++count_;
  frameMsSum_ += ms;
  updateMsSum_ += timings.updateMs;
  physicsMsSum_ += timings.physicsMs;
  renderMsSum_ += timings.renderMs;
}

double FrameStats::MeanFrameMs() const {
  return count_ == 0 ? 0.0 : frameMsSum_ / static_cast<double>(count_);
}

double FrameStats::MeanUpdateMs() const {
  return count_ == 0 ? 0.0 : updateMsSum_ / static_cast<double>(count_);
}

double FrameStats::MeanPhysicsMs() const {
  return count_ == 0 ? 0.0 : physicsMsSum_ / static_cast<double>(count_);
}

double FrameStats::MeanRenderMs() const {
  return count_ == 0 ? 0.0 : renderMsSum_ / static_cast<double>(count_);
}

double FrameStats::FrameMsQuantile(double p) const {
  if (count_ == 0) return 0;
  // The rank-th shortest frame, counted from 1, as a sorted list of every frame would give it.
  const auto rank = std::max<std::uint64_t>(
      1, static_cast<std::uint64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_))));
  // The bins add up to count_ and rank never exceeds it, so the walk always stops inside the
  // array. With 10 frames, p = 0.95 gives ceil(9.5) = rank 10, the longest frame.
  std::uint64_t seen = 0;
  std::size_t bin = 0;
  for (; bin < bins_.size(); ++bin) {
    seen += bins_[bin];
    if (seen >= rank) break;
  }
  // The outer bins have no middle; the exact extremes bound every answer, which also makes a run of
  // equal frames exact.
  if (bin == 0) return minFrameMs_;
  if (bin == bins_.size() - 1) return maxFrameMs_;
  return std::clamp(MiddleOf(bin), minFrameMs_, maxFrameMs_);
}

nlohmann::json BuildReport(const Options& options, platform::Engine& engine,
                           const std::vector<RoundRecord>& rounds, const FrameStats& stats) {
  using nlohmann::json;
  json report;
  report["version"] = ZUMBLY_VERSION;
  report["arena"] = std::string(scenes::ArenaName(options.arena));
  report["seed"] = options.seed;
  report["frames"] = engine.timeState().frameCount;
  report["seconds"] = Round3(engine.timeState().time);

  json roundList = json::array();
  for (const RoundRecord& r : rounds) {
    json entry;
    entry["arena"] = r.arena;
    entry["result"] = r.won ? "win" : "loss";
    entry["duration"] = Round3(r.duration);
    // A missing placement is written as null, whereas a missing held_crown or since_strike leaves
    // its key out.
    entry["placement"] = r.placement ? json(*r.placement) : json(nullptr);
    entry["coins_after"] = r.coinsAfter;
    if (r.heldCrown) entry["held_crown"] = *r.heldCrown;
    json falls = json::array();
    for (const BotFallRecord& fall : r.botFalls) {
      json f{{"at", Round3(fall.at)}, {"by_player", fall.byPlayer}};
      if (fall.sinceStrike) f["since_strike"] = Round3(*fall.sinceStrike);
      falls.push_back(f);
    }
    entry["bot_falls"] = falls;
    roundList.push_back(entry);
  }
  report["rounds"] = roundList;

  // Stored text is whatever an earlier game (or anyone with the file) left there; JSON takes only
  // valid UTF-8.
  json settings = json::object();
  for (const platform::StoredEntry& entry : engine.store().Entries()) {
    const std::string key = platform::ValidUtf8(entry.key);
    if (const auto* i = std::get_if<std::int64_t>(&entry.value)) {
      settings[key] = *i;
    } else {
      // Should two keys become equal once made valid, the later entry replaces the earlier.
      settings[key] = platform::ValidUtf8(std::get<std::string>(entry.value));
    }
  }
  report["settings"] = settings;

  json frame;
  // With no frames added, each of these figures is 0 rather than the NaN of a division by zero,
  // which JSON cannot hold.
  frame["mean"] = Round3(stats.MeanFrameMs());
  frame["p50"] = Round3(stats.FrameMsQuantile(0.50));
  frame["p95"] = Round3(stats.FrameMsQuantile(0.95));
  frame["max"] = Round3(stats.MaxFrameMs());
  frame["update"] = Round3(stats.MeanUpdateMs());
  frame["physics"] = Round3(stats.MeanPhysicsMs());
  frame["render"] = Round3(stats.MeanRenderMs());
  report["frame_ms"] = frame;
  return report;
}

}  // namespace app
