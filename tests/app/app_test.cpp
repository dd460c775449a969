// The game as a program: its command line, its report, and one game per data directory.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/sqlite_settings_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(ZUMBLY_TEST_TMP) / "app" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs the built game with these arguments, no shell involved, and collects what it printed.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch) {
  const std::string outPath = (scratch / "stdout.txt").string();
  const std::string errPath = (scratch / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argvStrings{ZUMBLY_BINARY};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Outcome outcome;
  if (posix_spawn(&pid, ZUMBLY_BINARY, &actions, nullptr, argv.data(), environ) != 0) return outcome;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = ReadAll(outPath);
  outcome.err = ReadAll(errPath);
  return outcome;
}

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct RefusalCase {
  std::string name;
  std::vector<std::string> args;
  std::string mentioned;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, ExitWithStatusTwoAndOneLine) {
  const RefusalCase& c = GetParam();
  const app::ParseResult parsed = app::ParseCommandLine(c.args);
  EXPECT_EQ(parsed.action, app::ParseResult::Action::Exit);
  EXPECT_EQ(parsed.exitCode, 2);
  EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  EXPECT_NE(parsed.error.find(c.mentioned), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refusals,
    ::testing::Values(RefusalCase{"UnknownOption", {"--no-such-option"}, "--no-such-option"},
                      RefusalCase{"UnknownArena", {"--arena", "moon"}, "moon"},
                      RefusalCase{"NegativeSeconds", {"--seconds", "-1"}, "seconds"},
                      RefusalCase{"SecondsNotANumber", {"--seconds", "soon"}, "seconds"},
                      RefusalCase{"SeedNotANumber", {"--seed", "abc"}, "seed"},
                      RefusalCase{"ReportFormat", {"--report", "xml"}, "xml"},
                      RefusalCase{"MissingValue", {"--data-dir"}, "data-dir"},
                      RefusalCase{"StrayArgument", {"classic"}, "classic"},
                      RefusalCase{"ArenaThisBuildLacks", {"--arena", "crown"}, "has no crown arena"},
                      RefusalCase{"ArenaOutsideTheList", {"--arena", "showroom2"}, "showroom2"},
                      RefusalCase{
                          "ScreenshotWhileHeadless", {"--headless", "--screenshot", "x.png"}, "--headless"}),
    [](const auto& info) { return info.param.name; });

TEST(CommandLine, TheShowroomIsAnArenaOfThisBuild) {
  const app::ParseResult parsed = app::ParseCommandLine({"--arena", "showroom", "--screenshot", "shot.png"});
  ASSERT_EQ(parsed.action, app::ParseResult::Action::Run) << parsed.error;
  EXPECT_EQ(parsed.options.arena, scenes::Arena::Showroom);
  EXPECT_EQ(parsed.options.screenshot, "shot.png");
}

TEST(CommandLine, ReadsEveryOption) {
  const app::ParseResult parsed =
      app::ParseCommandLine({"--arena", "classic", "--headless", "--seconds", "2.5", "--frames", "90",
                             "--seed", "42", "--data-dir", "/tmp/z", "--report", "json"});
  ASSERT_EQ(parsed.action, app::ParseResult::Action::Run) << parsed.error;
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_DOUBLE_EQ(*parsed.options.seconds, 2.5);
  EXPECT_EQ(*parsed.options.frames, 90);
  EXPECT_EQ(parsed.options.seed, 42u);
  EXPECT_EQ(parsed.options.dataDir, "/tmp/z");
  EXPECT_TRUE(parsed.options.reportJson);
}

TEST(Program, AnUnknownOptionExitsWithStatusTwoAndOneLine) {
  const Outcome o = RunGame({"--no-such-option"}, FreshDir("unknown"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_TRUE(o.out.empty());
}

TEST(Program, HelpAndVersionExitZero) {
  const fs::path dir = FreshDir("help");
  const Outcome help = RunGame({"--help"}, dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--arena"), std::string::npos);
  const Outcome version = RunGame({"--version"}, dir);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.out.find("0.1.0"), std::string::npos);
}

TEST(Program, AHeadlessRunReportsValidJsonWithTheStoredSettings) {
  const fs::path dir = FreshDir("report");
  const Outcome o = RunGame({"--headless", "--seconds", "2", "--seed", "3", "--report", "json", "--data-dir",
                             (dir / "data").string()},
                            dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json report = nlohmann::json::parse(o.out);
  EXPECT_EQ(report["version"], "0.1.0");
  EXPECT_EQ(report["arena"], "classic");
  EXPECT_EQ(report["seed"], 3);
  EXPECT_EQ(report["frames"], 120);
  EXPECT_NEAR(report["seconds"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(report["rounds"].is_array());
  EXPECT_TRUE(report["settings"].is_object());
  for (const char* key : {"mean", "p50", "p95", "max", "update", "physics", "render"}) {
    EXPECT_TRUE(report["frame_ms"][key].is_number()) << key;
  }
  EXPECT_TRUE(fs::exists(dir / "data" / "settings.db"));
  EXPECT_TRUE(fs::exists(dir / "data" / "zumbly.log"));
}

TEST(Program, TheAutopilotPlaysRoundsAndTheReportListsThem) {
  const fs::path dir = FreshDir("autoplay");
  const Outcome o = RunGame({"--headless", "--arena", "classic", "--autoplay", "--seconds", "90", "--seed",
                             "3", "--report", "json", "--data-dir", (dir / "data").string()},
                            dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json report = nlohmann::json::parse(o.out);
  const auto& rounds = report["rounds"];
  ASSERT_GE(rounds.size(), 2u) << report.dump(2);
  int wins = 0;
  int losses = 0;
  int coins = 0;
  for (const auto& round : rounds) {
    EXPECT_EQ(round["arena"], "classic");
    EXPECT_GT(round["duration"].get<double>(), 5.0);
    const bool won = round["result"] == "win";
    (won ? wins : losses) += 1;
    coins += won ? 100 : 50;
    EXPECT_EQ(round["placement"], won ? nlohmann::json(1) : nlohmann::json(nullptr));
    EXPECT_EQ(round["coins_after"], coins);
  }
  EXPECT_EQ(report["settings"]["PLAYER_CASH"], 100 * wins + 50 * losses);
  EXPECT_EQ(report["settings"]["Rank"], wins);
  EXPECT_EQ(report["settings"]["SessionsCount"], wins + losses);
}

TEST(Program, StoredSettingsAppearInTheReport) {
  const fs::path dir = FreshDir("settings");
  {
    // A first run creates the database; then we change it as a previous game would have.
    ASSERT_EQ(RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()}, dir).exitCode,
              0);
  }
  auto log = std::make_shared<platform::Log>();
  log->SetEcho(false);
  {
    auto store = platform::SqliteSettingsStore::Open(dir / "data" / "settings.db", *log);
    store->SetInt("PLAYER_CASH", 150);
    store->SetString("PlayerName", "Zed");
  }
  const Outcome o = RunGame(
      {"--headless", "--frames", "3", "--report", "json", "--data-dir", (dir / "data").string()}, dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json report = nlohmann::json::parse(o.out);
  EXPECT_EQ(report["settings"]["PLAYER_CASH"], 150);
  EXPECT_EQ(report["settings"]["PlayerName"], "Zed");
}

TEST(Program, WithoutADisplayTheGameSaysSoInOneLineAndRunsHeadless) {
  // The child inherits this environment: no X, no Wayland, no video driver chosen by hand.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  const fs::path dir = FreshDir("no-display");
  const Outcome o = RunGame({"--frames", "5", "--data-dir", (dir / "data").string()}, dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("window on the"), std::string::npos) << o.err;
  const nlohmann::json report = nlohmann::json::parse(o.out);
  EXPECT_EQ(report["frames"], 5) << "the frame limit asked for still holds";
}

TEST(Program, AScreenshotOfAHeadlessRunIsRefused) {
  const Outcome o = RunGame({"--headless", "--screenshot", "x.png"}, FreshDir("headless-shot"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_FALSE(fs::exists("x.png"));
}

TEST(Program, ASecondGameOnTheSameDataDirectorySaysSoAndExits) {
  const fs::path dir = FreshDir("locked");
  auto lock = platform::DataDirLock::Acquire(dir / "data");
  ASSERT_TRUE(lock);
  const Outcome o = RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()}, dir);
  EXPECT_NE(o.exitCode, 0);
  EXPECT_NE(o.err.find("already"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.db")) << "the running game's data was left alone";
}

}  // namespace
