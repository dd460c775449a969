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
  const double frame = reporter.MeanOf("BM_ClassicArenaFrame");
  const double step = reporter.MeanOf("BM_ClassicArenaPhysicsStep");
  if (frame > 0 && step > 0) {
    // A 1/60 s frame runs 5/6 of a 0.02 s physics step on average.
    std::printf("classic arena in play: frame %.1f us, of which physics about %.1f us (%.0f %%)\n", frame,
                step * 5.0 / 6.0, 100.0 * step * 5.0 / 6.0 / frame);
  }
  return 0;
}
