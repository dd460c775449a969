// `zumbly --reminders`: what a quit left pending in the data directory, one line per reminder with
// its due time in local time, soonest first; a directory without any says so and is left as it
// was.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/scratch_dir.h"

namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;

// Runs the game with TZ set, so that "local time" is a zone the test knows.
testing_support::GameRun RunIn(const char* zone, const std::vector<std::string>& args, const fs::path& scratch) {
  const char* before = getenv("TZ");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TZ", zone, 1);
  testing_support::GameRun run = testing_support::RunGameIn(ZUMBLY_BINARY, args, scratch);
  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RemindersList, ADirectoryWithoutAGameSaysNoneArePendingAndIsNotCreated) {
  testing_support::ScratchDir scratch("reminders-none");
  const fs::path dir = scratch.path() / "never-played";
  const auto run = RunIn("UTC", {"--reminders", "--data-dir", dir.string()}, scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "No reminders are pending.\n");
  EXPECT_FALSE(fs::exists(dir));
}

TEST(RemindersList, AfterAQuitListsTheEightInLocalTimeSoonestFirst) {
  testing_support::ScratchDir scratch("reminders-quit");
  const fs::path dir = scratch.path() / "data";
  const auto played = RunIn("UTC", {"--headless", "--seconds", "2", "--data-dir", dir.string()}, scratch.path());
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const auto quitAt = std::chrono::system_clock::now();

  // Nine hours east of UTC all year, and named, so that the zone shows in the listing.
  const auto run = RunIn("JST-9", {"--reminders", "--data-dir", dir.string()}, scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  const std::vector<std::pair<int, std::string>> expected{
      {24, "Zumbly — Check which reward is waiting for you today 🤑"},
      {28, "GOOD NEWS. — We unlocked something new for you 💪"},
      {38, "Boring day? — Come back and kick some people! 💪"},
      {40, "Zumbly — 🛑 Stop what your doing! We need YOU! 😱"},
      {64, "Zumbly — Check which reward is waiting for you today 🤑"},
      {88, "GOOD NEWS. — We unlocked something new for you 💪"},
      {112, "Boring day? — Come back and kick some people! 💪"},
      {136, "Zumbly — 🛑 Stop what your doing! We need YOU! 😱"},
  };
  ASSERT_EQ(lines.size(), expected.size()) << run.out;
  const std::regex shape(R"(^(\d{4}-\d\d-\d\d \d\d:\d\d) JST  (.*)$)");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i];
    EXPECT_EQ(m[2].str(), expected[i].second);
    // The due time, read back as Japan's clock, is that many hours after the quit.
    std::tm due{};
    std::istringstream(m[1].str()) >> std::get_time(&due, "%Y-%m-%d %H:%M");
    const auto dueUtc = std::chrono::system_clock::from_time_t(timegm(&due)) - std::chrono::hours(9);
    const auto hoursAfter = std::chrono::duration<double, std::ratio<3600>>(dueUtc - quitAt).count();
    EXPECT_NEAR(hoursAfter, expected[i].first, 0.05) << lines[i];
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
