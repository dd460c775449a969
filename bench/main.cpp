// The benchmarks' entry point: runs them as benchmark_main would, and when both physics step
// benchmarks ran, prints the engine's cost over bare Bullet's so that the two need not be divided by
// hand; then each arena's frame cost and the part of it that is physics.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The console output, plus the mean real time of every benchmark that ran, by name.
class CapturingReporter final : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: piped into a file they would be escape codes.
  CapturingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      auto& [total, count] = times_[run.run_name.function_name];
      total += run.GetAdjustedRealTime();
      ++count;
    }
    ConsoleReporter::ReportRuns(reports);
  }

  // Mean real time per iteration; negative when it did not run.
  double MeanOf(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? -1.0 : it->second.first / it->second.second;
  }

  // The names that ran, in name order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : times_) names.push_back(entry.first);
    return names;
  }

 private:
  std::map<std::string, std::pair<double, int>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Both are registered in microseconds, so the quotient needs no unit conversion.
  const double engine = reporter.MeanOf("PhysicsStep_Engine");
  const double bare = reporter.MeanOf("PhysicsStep_BareBullet");
  if (engine > 0 && bare > 0) {
    // Both halves filter the same broadphase pairs, so this is the engine's own overhead.
    std::printf("PhysicsStep_Engine / PhysicsStep_BareBullet = %.2f\n", engine / bare);
  }
  const std::string framePrefix = "ArenaFrame/";
  for (const std::string& name : reporter.Names()) {
    if (name.rfind(framePrefix, 0) != 0) continue;
    const std::string arena = name.substr(framePrefix.size());
    const double frame = reporter.MeanOf(name);
    const double step = reporter.MeanOf("ArenaPhysicsStep/" + arena);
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
