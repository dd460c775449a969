// The desktop analytics: one JSON object per line in analytics.jsonl, on disk after every event,
// and a file that cannot be written costs one warning, never the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/clock.h"
#include "support/scratch_dir.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(AnalyticsFile, EachEventIsOneJsonLineOnDiskAtOnce) {
  testing_support::ScratchDir dir("analytics");
  const auto path = dir.path() / "analytics.jsonl";
  auto log = std::make_shared<Log>();
  log->SetEcho(false);
  auto file = std::make_shared<AnalyticsFile>(path, log, std::make_unique<ManualClock>());
  auto analytics = MakeDesktopAnalytics(file);

  // Each event is read back while the file is still open: it was flushed as it was written.
  analytics->Parameterised().ReportEvent("level_start", {{"level_number", std::int32_t{1}},
                                                         {"level_name", std::string("level")},
                                                         {"level_count", std::int32_t{-7}}});
  ASSERT_EQ(ReadLines(path).size(), 1u);
  analytics->Engine().CustomEvent("roundsPlayed");
  ASSERT_EQ(ReadLines(path).size(), 2u);
  bool completed = false;
  analytics->Social().Initialize("en_US", [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_TRUE(analytics->Social().IsInitialized());
  analytics->Social().ActivateApp();
  analytics->Social().LogAppEvent("roundsPlayed", 3.0f, {});
  analytics->Social().LogAppEvent("win", std::nullopt, {});
  analytics->Attribution().Start("secret-dev-key");
  analytics->Parameterised().SendEventsBuffer();

  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 6u);
  std::vector<nlohmann::ordered_json> events;
  for (const std::string& line : lines) events.push_back(nlohmann::ordered_json::parse(line));

  const auto& start = events[0];
  EXPECT_EQ(start["time"], "2026-01-01T12:00:00Z");
  EXPECT_EQ(start["service"], "parameterised");
  EXPECT_EQ(start["name"], "level_start");
  EXPECT_EQ(start["parameters"].dump(), R"({"level_number":1,"level_name":"level","level_count":-7})")
      << "in sending order, integers as numbers";
  EXPECT_FALSE(start.contains("value"));

  struct Expected {
    std::string service, name;
    std::optional<double> value;
  };
  const std::vector<Expected> rest{{"engine", "roundsPlayed", {}},     {"social", "activate_app", {}},
                                   {"social", "roundsPlayed", 3.0},    {"social", "win", {}},
                                   {"attribution", "attribution_start", {}}};
  for (std::size_t i = 0; i < rest.size(); ++i) {
    SCOPED_TRACE(lines[i + 1]);
    const auto& e = events[i + 1];
    EXPECT_EQ(e["service"], rest[i].service);
    EXPECT_EQ(e["name"], rest[i].name);
    EXPECT_TRUE(e["parameters"].is_object() && e["parameters"].empty());
    EXPECT_EQ(e.contains("value"), rest[i].value.has_value());
    if (rest[i].value) {
      EXPECT_EQ(e["value"].get<double>(), *rest[i].value);
    }
  }
  EXPECT_EQ(lines[5].find("secret-dev-key"), std::string::npos);

  // A second run appends to what the first left.
  file.reset();
  analytics.reset();
  MakeDesktopAnalytics(std::make_shared<AnalyticsFile>(path, log))->Engine().CustomEvent("win");
  EXPECT_EQ(ReadLines(path).size(), 7u);
  EXPECT_TRUE(log->Lines().empty());
}

TEST(AnalyticsFile, AnUnwritableFileWarnsOnceAndTheGameGoesOn) {
  testing_support::ScratchDir dir("analytics");
  // A folder that does not exist (the open fails), and a full disk (the write fails).
  for (const std::filesystem::path& path : {dir.path() / "missing" / "analytics.jsonl", std::filesystem::path("/dev/full")}) {
    SCOPED_TRACE(path.string());
    auto log = std::make_shared<Log>();
    log->SetEcho(false);
    auto analytics = MakeDesktopAnalytics(std::make_shared<AnalyticsFile>(path, log));
    for (int i = 0; i < 3; ++i) {
      analytics->Engine().CustomEvent("win");
      analytics->Parameterised().ReportEvent("level_finish", {{"result", std::string("win")}});
    }
    EXPECT_EQ(log->Count("analytics: cannot write"), 1u);
    EXPECT_EQ(log->Lines().size(), 1u);
  }
}

}  // namespace ZUMBLY_TEST_UNIT
