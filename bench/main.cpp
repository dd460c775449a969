// The benchmarks' entry point: runs them as benchmark_main would, and when both physics step
// benchmarks ran, prints the engine's cost over bare Bullet's so that the two need not be divided by
// hand; then each arena's frame cost and the part of it that is physics. With repetitions
// (--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true on a shared machine) each
// figure is the median of the repetitions.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The console output, plus the real time per iteration of every run of every benchmark, by name.
class CapturingReporter final : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: piped into a file they would be escape codes.
  CapturingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(reports);
  }

  // Median over the runs of the real time per iteration; negative when it did not run.
  double MedianOf(const std::string& name) const {
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return -1.0;
    std::vector<double> times = it->second;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2.0;
  }
  int RunsOf(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : static_cast<int>(it->second.size());
  }

  // The names that ran, in name order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : times_) names.push_back(entry.first);
    return names;
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Both are registered in microseconds, so the quotient needs no unit conversion.
  const double engine = reporter.MedianOf("PhysicsStep_Engine");
  const double bare = reporter.MedianOf("PhysicsStep_BareBullet");
  if (engine > 0 && bare > 0) {
    // Both halves filter the same broadphase pairs, so this is the engine's own overhead.
    std::printf("PhysicsStep_Engine / PhysicsStep_BareBullet = %.2f (medians of %d and %d runs)\n", engine / bare,
                reporter.RunsOf("PhysicsStep_Engine"), reporter.RunsOf("PhysicsStep_BareBullet"));
  }
  const std::string framePrefix = "ArenaFrame/";
  for (const std::string& name : reporter.Names()) {
    if (name.rfind(framePrefix, 0) != 0) continue;
    const std::string arena = name.substr(framePrefix.size());
    const double frame = reporter.MedianOf(name);
    const double step = reporter.MedianOf("ArenaPhysicsStep/" + arena);
    if (frame <= 0) continue;
    if (step > 0) {
      // A 1/60 s frame runs 5/6 of a 0.02 s physics step on average.
      std::printf("%s arena in play: frame %.1f us, of which physics about %.1f us (%.0f %%)\n", arena.c_str(),
                  frame, step * 5.0 / 6.0, 100.0 * step * 5.0 / 6.0 / frame);
    } else {
      std::printf("%s arena in play: frame %.1f us\n", arena.c_str(), frame);
    }
  }
  return 0;
}
