// The report's frame statistics: bounded memory however long the run, exact count, means and
// maximum, and quantiles within the bins' tolerance over frame times from 0.01 ms to seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/report.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

platform::FrameTimings Timings(double frameMs) {
  // The parts get distinct shares so that a mean taken from the wrong sum shows.
  return {.frameMs = frameMs, .updateMs = frameMs * 0.25, .physicsMs = frameMs * 0.5, .renderMs = frameMs * 0.125};
}

// What a sorted list of every frame gives: the ceil(p·n)-th shortest frame.
double NearestRank(std::vector<double> frames, double p) {
  std::sort(frames.begin(), frames.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(frames.size())));
  return frames[std::max<std::size_t>(rank, 1) - 1];
}

TEST(FrameStats, MemoryStaysTheSameOverAMillionFrames) {
  app::FrameStats stats;
  stats.Add(Timings(1.0));
  const std::size_t before = HeapInUse();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> ms(0.01, 100.0);
  for (int i = 0; i < 1'000'000; ++i) stats.Add(Timings(ms(random)));
  const std::size_t after = HeapInUse();
  EXPECT_EQ(stats.Count(), 1'000'001u);
  // One double a frame would be 8 MB here.
  EXPECT_LT(after > before ? after - before : 0, std::size_t{64 * 1024}) << "heap grew from " << before << " to " << after;
}

struct Distribution {
  std::string name;
  std::function<std::vector<double>(std::mt19937&)> frames;
};

void PrintTo(const Distribution& d, std::ostream* os) {
  *os << d.name;
}

std::vector<double> Draw(std::mt19937& random, int count, const std::function<double(std::mt19937&)>& one) {
  std::vector<double> frames;
  for (int i = 0; i < count; ++i) frames.push_back(one(random));
  return frames;
}

std::vector<double> TwoValued(double usual, double tail, double tailShare, int count) {
  const int tailCount = static_cast<int>(std::lround(tailShare * count));
  std::vector<double> frames(static_cast<std::size_t>(count - tailCount), usual);
  frames.insert(frames.end(), static_cast<std::size_t>(tailCount), tail);
  // Slow frames come among the others in a real run.
  std::shuffle(frames.begin(), frames.end(), std::mt19937(11));
  return frames;
}

class FrameStatsOver : public ::testing::TestWithParam<Distribution> {};

TEST_P(FrameStatsOver, CountMeansAndMaxAreExactAndQuantilesWithinTheBins) {
  std::mt19937 random(3);
  const std::vector<double> frames = GetParam().frames(random);
  app::FrameStats stats;
  double sum = 0;
  for (double ms : frames) {
    stats.Add(Timings(ms));
    sum += ms;
  }

  ASSERT_EQ(stats.Count(), frames.size());
  if (frames.empty()) {
    for (double value : {stats.MeanFrameMs(), stats.MaxFrameMs(), stats.FrameMsQuantile(0.5),
                         stats.FrameMsQuantile(0.95), stats.MeanUpdateMs(), stats.MeanPhysicsMs(),
                         stats.MeanRenderMs()}) {
      EXPECT_EQ(value, 0.0);
    }
    return;
  }
  const double n = static_cast<double>(frames.size());
  const double mean = sum / n;
  EXPECT_DOUBLE_EQ(stats.MeanFrameMs(), mean);
  EXPECT_DOUBLE_EQ(stats.MaxFrameMs(), *std::max_element(frames.begin(), frames.end()));
  EXPECT_NEAR(stats.MeanUpdateMs(), mean * 0.25, mean * 1e-12);
  EXPECT_NEAR(stats.MeanPhysicsMs(), mean * 0.5, mean * 1e-12);
  EXPECT_NEAR(stats.MeanRenderMs(), mean * 0.125, mean * 1e-12);

  // A bin spans 2 %, so its middle is within 1 % of any frame in it; 1.5 % leaves room for rounding.
  for (double p : {0.5, 0.95}) {
    const double exact = NearestRank(frames, p);
    EXPECT_NEAR(stats.FrameMsQuantile(p), exact, exact * 0.015) << "p" << p * 100;
  }
  // The extremes of the run bound every quantile, so a run of equal frames reports them exactly.
  const double shortest = *std::min_element(frames.begin(), frames.end());
  EXPECT_LE(stats.FrameMsQuantile(1.0), stats.MaxFrameMs());
  EXPECT_GE(stats.FrameMsQuantile(0.0), shortest);
  if (shortest == stats.MaxFrameMs()) {
    EXPECT_EQ(stats.FrameMsQuantile(0.5), shortest);
    EXPECT_EQ(stats.FrameMsQuantile(0.95), shortest);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameStatsOver,
    ::testing::Values(
        Distribution{"NoFrames", [](std::mt19937&) { return std::vector<double>{}; }},
        Distribution{"SingleFrame", [](std::mt19937&) { return std::vector<double>{33.3}; }},
        Distribution{"ConstantSixtyHertz", [](std::mt19937&) { return std::vector<double>(10'000, 16.667); }},
        Distribution{"ConstantHundredthOfAMillisecond",
                     [](std::mt19937&) { return std::vector<double>(10'000, 0.01); }},
        Distribution{"UniformBelowAMillisecond",
                     [](std::mt19937& r) {
                       return Draw(r, 20'000, [](std::mt19937& g) { return std::uniform_real_distribution(0.01, 1.0)(g); });
                     }},
        Distribution{"UniformUpToThreeSeconds",
                     [](std::mt19937& r) {
                       return Draw(r, 20'000, [](std::mt19937& g) { return std::uniform_real_distribution(1.0, 3000.0)(g); });
                     }},
        Distribution{"SpreadEvenlyOverTheDecades",
                     [](std::mt19937& r) {
                       return Draw(r, 20'000, [](std::mt19937& g) {
                         return std::exp(std::uniform_real_distribution(std::log(0.01), std::log(5000.0))(g));
                       });
                     }},
        // With exactly 5 % slow frames the 95th percentile is still a fast one; with 6 % it is slow.
        Distribution{"FivePercentSlowTail", [](std::mt19937&) { return TwoValued(2.0, 40.0, 0.05, 10'000); }},
        Distribution{"SixPercentSlowTail", [](std::mt19937&) { return TwoValued(2.0, 40.0, 0.06, 10'000); }}),
    [](const ::testing::TestParamInfo<Distribution>& info) { return info.param.name; });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
