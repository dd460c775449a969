#include "app/report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/utf8.h"

namespace app {

void FrameStats::Add(const platform::FrameTimings& timings) {
  frameMs.push_back(timings.frameMs);
  updateMs += timings.updateMs;
  physicsMs += timings.physicsMs;
  renderMs += timings.renderMs;
}

namespace {
double Round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size() - 1, index == 0 ? 0 : index - 1)];
}
}  // namespace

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
    entry["placement"] = r.placement ? json(*r.placement) : json(nullptr);
    entry["coins_after"] = r.coinsAfter;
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
      settings[key] = platform::ValidUtf8(std::get<std::string>(entry.value));
    }
  }
  report["settings"] = settings;

  std::vector<double> sorted = stats.frameMs;
  std::sort(sorted.begin(), sorted.end());
  const double count = sorted.empty() ? 1.0 : static_cast<double>(sorted.size());
  json frame;
  frame["mean"] = Round3(std::accumulate(sorted.begin(), sorted.end(), 0.0) / count);
  frame["p50"] = Round3(Percentile(sorted, 0.50));
  frame["p95"] = Round3(Percentile(sorted, 0.95));
  frame["max"] = Round3(sorted.empty() ? 0.0 : sorted.back());
  frame["update"] = Round3(stats.updateMs / count);
  frame["physics"] = Round3(stats.physicsMs / count);
  frame["render"] = Round3(stats.renderMs / count);
  report["frame_ms"] = frame;
  return report;
}

}  // namespace app
