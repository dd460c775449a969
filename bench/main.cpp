// The benchmarks' entry point: runs them as benchmark_main would, and when both physics step
// benchmarks ran, prints the engine's cost over bare Bullet's so that the two need not be divided by
// hand.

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
    std::printf("PhysicsStep_Engine / PhysicsStep_BareBullet = %.2f\n", engine / bare);
  }
  return 0;
}
