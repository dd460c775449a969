// The game as a program: its command line, its report, and one game per data directory.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/core/log.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/sqlite_settings_store.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

// Tests the game at two levels: app::ParseCommandLine is called directly, and the built program is
// run as a child process whose exit status and output are checked. Most runs get a directory of
// their own, with the game's data directory below it, so a test can prepare settings, links or a
// lock before a run and read the files afterwards. A child inherits this process's environment and
// umask, which several tests change for that purpose. Such changes also reach the tests that
// follow in the same process unless they are undone.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::GameRun;
using testing_support::ReadAll;

// Wipes what an earlier run of the tests left, since old settings or logs would change the
// results. Two tests that share a name would wipe each other's files, so each name belongs to one
// test.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(ZUMBLY_TEST_TMP) / "app" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs the built game with these arguments, no shell involved, and collects what it printed.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch) {
  return testing_support::RunGameIn(ZUMBLY_BINARY, args, scratch);
}

// Counts line ends, not lines: "a\nb" gives 1 and an empty text gives 0. A message without its
// closing newline is therefore not counted.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A bad command line and the fragments its one line must carry: the option, the value as given,
// and what would have been allowed.
struct RefusalCase {
  // Becomes part of the test's name and of its scratch directory's name, so it must be unique and
  // made of letters, digits and underscores.
  std::string name;
  // Without the program's name; the same list goes to the parser and to the child process.
  std::vector<std::string> args;
  std::vector<std::string> mentioned;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. Without it a failure would show the case as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Checks the parser's message first and then uses it as the expected output of the real program,
// so the wording is written down nowhere but in the fragments of each case.
TEST_P(Refusals, ExitTwoWithOneLineNamingTheOptionTheValueAndTheRange) {
  const RefusalCase& c = GetParam();
  const app::ParseResult parsed = app::ParseCommandLine(c.args);
  // Stops here if the line was accepted: the rest would compare an empty message and start a real
  // game with these arguments.
  ASSERT_EQ(parsed.action, app::ParseResult::Action::Exit) << "accepted";
  EXPECT_EQ(parsed.exitCode, 2);
  EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  for (const std::string& fragment : c.mentioned) {
    EXPECT_NE(parsed.error.find(fragment), std::string::npos)
        << "no \"" << fragment << "\" in: " << parsed.error;
  }
  EXPECT_LT(parsed.error.size(), 120u) << parsed.error;

  // The program prints that line, and only it.
  const Outcome o = RunGame(c.args, FreshDir("refusal-" + c.name));
  EXPECT_EQ(o.exitCode, 2);
  // The parser's message has no newline of its own; the program adds the one that ends the line.
  EXPECT_EQ(o.err, parsed.error + "\n");
  EXPECT_TRUE(o.out.empty()) << o.out;
}

// Only the opening of the range text, so the cases that use it do not depend on how the upper
// limit is printed.
const std::string kSecondsAllowed = "(> 0";
// The upper limit is 2^62 - 1, the value of app::kMaxFrames, as the test of the range edges
// confirms.
const std::string kFramesAllowed = "(1 to 4611686018427387903)";
// The upper limit is 2^64 - 1, the largest unsigned 64-bit value.
const std::string kSeedAllowed = "(0 to 18446744073709551615)";

// Many cases sit one step outside a limit: 4611686018427387904 frames is 2^62, and text scales 79
// and 151 enclose 80 to 150. At 60 frames a second, 7.7e16 seconds is 4.62e18 frames, just above
// the limit of about 4.61e18. 1e300 is a valid double with far too many frames, while 1e400 does
// not fit a double at all. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refusals,
    ::testing::Values(
        RefusalCase{"UnknownOption", {"--no-such-option"}, {"unknown option", "'--no-such-option'"}},
        RefusalCase{"UnknownArena",
                    {"--arena", "moon"},
                    {"--arena", "'moon'", "classic, hexagon, crown, tiles, showroom"}},
        RefusalCase{"ArenaOutsideTheList", {"--arena", "showroom2"}, {"--arena", "'showroom2'"}},
        RefusalCase{"UnknownAdsMode", {"--ads", "none"}, {"--ads", "'none'", "house, fail or fail-show"}},
        RefusalCase{"ZeroSeconds", {"--seconds", "0"}, {"--seconds", "'0'", kSecondsAllowed}},
        RefusalCase{"NegativeSeconds", {"--seconds", "-1"}, {"--seconds", "'-1'", kSecondsAllowed}},
        RefusalCase{
            "NegativeSecondsWithEquals", {"--seconds=-0.5"}, {"--seconds", "'-0.5'", kSecondsAllowed}},
        RefusalCase{"SecondsNotANumber",
                    {"--seconds", "abc"},
                    {"--seconds", "'abc' is not a number", kSecondsAllowed}},
        RefusalCase{"SecondsWithAUnit", {"--seconds", "5s"}, {"--seconds", "'5s' is not a number"}},
        RefusalCase{"SecondsNaN", {"--seconds", "nan"}, {"--seconds", "'nan'", "finite"}},
        RefusalCase{"SecondsInfinite", {"--seconds", "inf"}, {"--seconds", "'inf'", "finite"}},
        RefusalCase{
            "SecondsBeyondAnyFrameCount", {"--seconds", "1e300"}, {"--seconds", "'1e300'", "at most"}},
        RefusalCase{
            "SecondsJustBeyondTheFrameLimit", {"--seconds", "7.7e16"}, {"--seconds", "'7.7e16'", "at most"}},
        RefusalCase{
            "SecondsBeyondADouble", {"--seconds", "1e400"}, {"--seconds", "'1e400'", kSecondsAllowed}},
        RefusalCase{"ZeroFrames", {"--frames", "0"}, {"--frames", "'0'", kFramesAllowed}},
        RefusalCase{"NegativeFrames", {"--frames", "-5"}, {"--frames", "'-5'", kFramesAllowed}},
        RefusalCase{"FractionOfAFrame",
                    {"--frames", "1.5"},
                    {"--frames", "'1.5' is not a whole number", kFramesAllowed}},
        RefusalCase{"FramesNotANumber", {"--frames", "abc"}, {"--frames", "'abc'", kFramesAllowed}},
        RefusalCase{
            "FramesAtTwoToTheSixtyTwo", {"--frames", "4611686018427387904"}, {"--frames", kFramesAllowed}},
        RefusalCase{
            "FramesBeyondSixtyFourBits", {"--frames", "99999999999999999999"}, {"--frames", kFramesAllowed}},
        RefusalCase{"NegativeSeed", {"--seed", "-1"}, {"--seed", "'-1'", "negative", kSeedAllowed}},
        RefusalCase{"SeedBeyondSixtyFourBits",
                    {"--seed", "18446744073709551616"},
                    {"--seed", "'18446744073709551616'", kSeedAllowed}},
        RefusalCase{"HugeSeed", {"--seed", "99999999999999999999"}, {"--seed", kSeedAllowed}},
        RefusalCase{"SeedNotANumber", {"--seed", "abc"}, {"--seed", "'abc'", kSeedAllowed}},
        RefusalCase{"FractionalSeed", {"--seed", "2.5"}, {"--seed", "'2.5'", kSeedAllowed}},
        RefusalCase{"ReportFormat", {"--report", "xml"}, {"--report", "'xml'", "json"}},
        RefusalCase{"MissingValue", {"--data-dir"}, {"--data-dir"}},
        RefusalCase{"StrayArgument", {"classic"}, {"unexpected argument 'classic'"}},
        RefusalCase{"StrayArgumentsReportTheFirst", {"--headless", "first", "second"}, {"'first'"}},
        RefusalCase{"ScreenshotWhileHeadless", {"--headless", "--screenshot", "x.png"}, {"--headless"}},
        RefusalCase{"UnknownPalette", {"--palette", "grey"}, {"--palette", "'grey'", "default, colourblind"}},
        RefusalCase{"TextScaleNotANumber", {"--text-scale", "big"}, {"--text-scale", "'big'", "80 to 150"}},
        RefusalCase{"TextScaleTooLarge", {"--text-scale", "151"}, {"--text-scale", "'151'", "80 to 150"}},
        RefusalCase{"TextScaleTooSmall", {"--text-scale", "79"}, {"--text-scale", "'79'", "80 to 150"}},
        RefusalCase{
            "ReplayWithTheAutopilot", {"--replay", "r.jsonl", "--autoplay"}, {"--replay", "--autoplay"}},
        RefusalCase{"ReplayWithASeed", {"--seed", "4", "--replay", "r.jsonl"}, {"--replay", "--seed"}},
        RefusalCase{
            "ReplayWithAFrameLimit", {"--replay", "r.jsonl", "--frames", "9"}, {"--replay", "--frames"}},
        RefusalCase{
            "ReplayWhileRecording", {"--replay", "r.jsonl", "--record", "s.jsonl"}, {"--replay", "--record"}},
        RefusalCase{"ZeroRounds", {"--rounds", "0"}, {"--rounds", "'0'", "(1 to 100000)"}},
        RefusalCase{"BalanceNotANumber", {"--balance", "many"}, {"--balance", "'many'", "(1 to 100000)"}},
        RefusalCase{"TooManyJobs", {"--balance", "1", "--jobs", "257"}, {"--jobs", "'257'", "(1 to 256)"}},
        RefusalCase{"JobsWithoutBalance", {"--jobs", "2"}, {"--jobs goes with --balance"}},
        RefusalCase{"OutWithoutBalance", {"--out", "dir"}, {"--out goes with --balance"}},
        RefusalCase{
            "BalanceChoosesItsArenas", {"--balance", "1", "--arena", "tiles"}, {"--balance", "--arena"}},
        RefusalCase{
            "BalanceChoosesItsDataDirs", {"--balance", "1", "--data-dir", "d"}, {"--balance", "--data-dir"}}),
    [](const auto& info) { return info.param.name; });

// Good values at the edges of each range are taken as given.
TEST(CommandLine, TakesTheValuesAtTheEdgesOfEachRange) {
  // 7.68e16 seconds is 4.608e18 frames at 60 a second, just inside the limit of about 4.612e18;
  // the refused 7.7e16 lies just outside it. The frame limit and the seconds are given together,
  // and both are kept.
  const app::ParseResult top = app::ParseCommandLine(
      {"--seed", "18446744073709551615", "--frames", "4611686018427387903", "--seconds", "7.68e16"});
  // An assertion rather than an expectation, because the optional values read below are set only
  // when the line was accepted.
  ASSERT_EQ(top.action, app::ParseResult::Action::Run) << top.error;
  EXPECT_EQ(top.options.seed, 18446744073709551615u);
  EXPECT_EQ(*top.options.frames, app::kMaxFrames);
  EXPECT_LE(app::FramesForSeconds(*top.options.seconds), app::kMaxFrames);

  // 1e-300 seconds is far less than one frame, yet it must come out as 1 frame and not as 0, which
  // would be below the allowed range.
  const app::ParseResult bottom =
      app::ParseCommandLine({"--seed", "0", "--frames", "1", "--seconds", "1e-300"});
  ASSERT_EQ(bottom.action, app::ParseResult::Action::Run) << bottom.error;
  EXPECT_EQ(bottom.options.seed, 0u);
  EXPECT_EQ(*bottom.options.frames, 1);
  EXPECT_EQ(app::FramesForSeconds(*bottom.options.seconds), 1);

  // A leading plus sign is part of a valid number.
  const app::ParseResult plus = app::ParseCommandLine({"--frames", "+90"});
  ASSERT_EQ(plus.action, app::ParseResult::Action::Run) << plus.error;
  EXPECT_EQ(*plus.options.frames, 90);
}

// Command lines put together at random from good and bad pieces: each one runs, shows help or
// version, or is refused with exit status 2 and one line; none gets through with a value out of range.
TEST(CommandLine, RandomCommandLinesRunOrEndWithOneLine) {
  // Options, good values and bad values are mixed without regard to which belongs to which, so an
  // option often meets a value meant for another, or none. The empty string, the lone dashes and
  // the numbers with a space before or after are there for the parser's corner cases.
  const std::vector<std::string> pieces{"--arena",
                                        "classic",
                                        "showroom",
                                        "crown",
                                        "--headless",
                                        "--seconds",
                                        "2",
                                        "0",
                                        "-1",
                                        "abc",
                                        "nan",
                                        "1e999",
                                        "--frames",
                                        "90",
                                        "4611686018427387904",
                                        "-0",
                                        "--seed",
                                        "18446744073709551615",
                                        "18446744073709551616",
                                        "--seed=-1",
                                        "--frames=",
                                        "--data-dir",
                                        "/tmp/z",
                                        "--screenshot",
                                        "x.png",
                                        "--report",
                                        "json",
                                        "xml",
                                        "--autoplay",
                                        "--verbose",
                                        "--help",
                                        "--version",
                                        "--",
                                        "-",
                                        "",
                                        "=",
                                        "-x",
                                        "--arena=tiles",
                                        "1e-5",
                                        "+",
                                        "0x10",
                                        " 5",
                                        "5 "};
  // A fixed seed gives the same command lines on every run with the same standard library, so a
  // failure can be repeated.
  std::mt19937 random(20261225);
  // Both ends of this distribution are included, hence size() - 1.
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  // Zero is included, so the empty command line is tried as well.
  std::uniform_int_distribution<int> length(0, 6);
  for (int i = 0; i < 2000; ++i) {
    std::vector<std::string> args;
    for (int n = length(random); n > 0; --n) args.push_back(pieces[piece(random)]);
    std::string shown;
    // The brackets make empty pieces and stray spaces visible in a failure's trace.
    for (const auto& a : args) shown += " [" + a + "]";
    SCOPED_TRACE("zumbly" + shown);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (parsed.action == app::ParseResult::Action::Run) {
      EXPECT_TRUE(parsed.error.empty());
      const app::Options& o = parsed.options;
      EXPECT_TRUE(scenes::ArenaAvailable(o.arena));
      // Frames and seconds are checked only when they were given; without the option there is no
      // value to be out of range.
      if (o.frames) {
        EXPECT_TRUE(*o.frames >= 1 && *o.frames <= app::kMaxFrames);
      }
      if (o.seconds) {
        EXPECT_TRUE(std::isfinite(*o.seconds) && *o.seconds > 0);
        EXPECT_LE(app::FramesForSeconds(*o.seconds), app::kMaxFrames);
      }
    } else if (parsed.exitCode == 0) {
      // Exit status 0 without a run means help or version: there is text to print and no error.
      EXPECT_FALSE(parsed.output.empty());
      EXPECT_TRUE(parsed.error.empty());
    } else {
      EXPECT_EQ(parsed.exitCode, 2);
      EXPECT_FALSE(parsed.error.empty());
      EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the message begins with the program's name.
      EXPECT_EQ(parsed.error.rfind("zumbly: ", 0), 0u) << parsed.error;
    }
    // Stops at the first bad command line instead of repeating similar failures for up to 2000 of
    // them.
    if (HasFailure()) break;
  }
}

// The comparison works in both directions: an available arena missing from the help fails, and so
// does a listed arena that is not available. The name is looked for in the whole help text, so a
// mention outside the list of arenas counts as listed too.
TEST(CommandLine, HelpListsTheArenasOfThisBuildOnly) {
  const app::ParseResult parsed = app::ParseCommandLine({"--help"});
  ASSERT_EQ(parsed.exitCode, 0);
  for (scenes::Arena arena : {scenes::Arena::Classic, scenes::Arena::Hexagon, scenes::Arena::Crown,
                              scenes::Arena::Tiles, scenes::Arena::Showroom}) {
    const bool listed = parsed.output.find(std::string(scenes::ArenaName(arena))) != std::string::npos;
    EXPECT_EQ(listed, scenes::ArenaAvailable(arena)) << scenes::ArenaName(arena) << "\n" << parsed.output;
  }
  EXPECT_NE(parsed.output.find("--verbose"), std::string::npos);
}

// Without --headless a screenshot path is accepted, unlike in the ScreenshotWhileHeadless case.
// Only the parser runs here, so no file is written.
TEST(CommandLine, TheShowroomIsAnArenaOfThisBuild) {
  const app::ParseResult parsed = app::ParseCommandLine({"--arena", "showroom", "--screenshot", "shot.png"});
  ASSERT_EQ(parsed.action, app::ParseResult::Action::Run) << parsed.error;
  EXPECT_EQ(parsed.options.arena, scenes::Arena::Showroom);
  EXPECT_EQ(parsed.options.screenshot, "shot.png");
}

// Gives the options together in one line, so that reading one must not disturb another. The two
// short lines in the middle cover the remaining ads modes, including House, which applies when the
// option is absent.
TEST(CommandLine, ReadsEveryOption) {
  const app::ParseResult parsed =
      app::ParseCommandLine({"--arena", "classic", "--headless", "--seconds", "2.5", "--frames", "90",
                             "--seed", "42", "--data-dir", "/tmp/z", "--report", "json", "--ads", "fail"});
  ASSERT_EQ(parsed.action, app::ParseResult::Action::Run) << parsed.error;
  EXPECT_EQ(parsed.options.ads, app::AdsMode::FailLoads);
  EXPECT_EQ(app::ParseCommandLine({"--ads", "fail-show"}).options.ads, app::AdsMode::FailShows);
  EXPECT_EQ(app::ParseCommandLine({}).options.ads, app::AdsMode::House);
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_DOUBLE_EQ(*parsed.options.seconds, 2.5);
  EXPECT_EQ(*parsed.options.frames, 90);
  EXPECT_EQ(parsed.options.seed, 42u);
  EXPECT_EQ(parsed.options.dataDir, "/tmp/z");
  EXPECT_TRUE(parsed.options.reportJson);
}

// Asks the program alone, without using the parser's message as a reference, so it still holds if
// both change together.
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
  // The version is also written out in the headless report test below; a new version number has to
  // be entered in both.
  EXPECT_NE(version.out.find("0.1.0"), std::string::npos);
}

TEST(Program, AHeadlessRunReportsValidJsonWithTheStoredSettings) {
  const fs::path dir = FreshDir("report");
  const Outcome o = RunGame({"--headless", "--seconds", "2", "--seed", "3", "--report", "json", "--data-dir",
                             (dir / "data").string()},
                            dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // Parsing throws on anything before or after the one JSON value, so this also proves that
  // standard output carries the report and nothing else.
  const nlohmann::json report = nlohmann::json::parse(o.out);
  EXPECT_EQ(report["version"], "0.1.0");
  EXPECT_EQ(report["arena"], "classic");
  EXPECT_EQ(report["seed"], 3);
  // 2 seconds at 60 frames each make 120. The seconds below get a tolerance, as a sum of 120 steps
  // need not be exactly 2.
  EXPECT_EQ(report["frames"], 120);
  EXPECT_NEAR(report["seconds"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(report["rounds"].is_array());
  EXPECT_TRUE(report["settings"].is_object());
  // The timings depend on the machine, so only their presence and type are checked.
  for (const char* key : {"mean", "p50", "p95", "max", "update", "physics", "render"}) {
    EXPECT_TRUE(report["frame_ms"][key].is_number()) << key;
  }
  EXPECT_TRUE(fs::exists(dir / "data" / "settings.db"));
  EXPECT_TRUE(fs::exists(dir / "data" / "zumbly.log"));
}

TEST(Program, TheAutopilotPlaysRoundsAndTheReportListsThem) {
  const fs::path dir = FreshDir("autoplay");
  // A seed that loses a round and wins one.
  const Outcome o = RunGame({"--headless", "--arena", "classic", "--autoplay", "--seconds", "90", "--seed",
                             "4", "--report", "json", "--data-dir", (dir / "data").string()},
                            dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json report = nlohmann::json::parse(o.out);
  const auto& rounds = report["rounds"];
  // The round checks in the loop would pass on an empty list, so the number of rounds is settled
  // first.
  ASSERT_GE(rounds.size(), 2u) << report.dump(2);
  int wins = 0;
  int losses = 0;
  int coins = 0;
  for (const auto& round : rounds) {
    EXPECT_EQ(round["arena"], "classic");
    EXPECT_GT(round["duration"].get<double>(), 5.0);
    const bool won = round["result"] == "win";
    (won ? wins : losses) += 1;
    // Keeps the running total the report should show after each round. The data directory is new,
    // so it starts at 0: a loss followed by a win gives 50, then 150.
    coins += won ? 100 : 50;
    // Only a won round has a placement, which is 1; a lost one reports null.
    EXPECT_EQ(round["placement"], won ? nlohmann::json(1) : nlohmann::json(nullptr));
    EXPECT_EQ(round["coins_after"], coins);
  }
  // The totals come from the rounds in the report itself, so they hold for whatever mix of wins
  // and losses was played.
  EXPECT_EQ(report["settings"]["PLAYER_CASH"], 100 * wins + 50 * losses);
  // A rank point is earned by a win alone.
  EXPECT_EQ(report["settings"]["Rank"], wins);
  // Each finished round counts twice: once itself, once more by its level-finish report.
  EXPECT_EQ(report["settings"]["SessionsCount"], 2 * (wins + losses));
  // The analytics file, one JSON object per line, holds one level-finish report per round.
  std::ifstream analytics(dir / "data" / "analytics.jsonl");
  ASSERT_TRUE(analytics) << "no analytics.jsonl";
  std::size_t finishes = 0;
  for (std::string line; std::getline(analytics, line);) {
    // Throws on a line that is not complete JSON, so a broken line fails the test even if it is no
    // level-finish report.
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event["name"] == "level_finish") ++finishes;
  }
  EXPECT_EQ(finishes, rounds.size());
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
    // The store lives only inside this block, so it has let go of the database before the next run
    // opens it. The log is declared outside because the store is opened with a reference to it.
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

// The reading aids' flags store their keys, where every scene load reads them; a later run without
// the flags keeps them.
TEST(Program, PaletteAndTextScaleFlagsStoreTheirKeys) {
  const fs::path dir = FreshDir("reading-aids");
  const std::string data = (dir / "data").string();
  struct Run {
    std::vector<std::string> flags;
    int palette;
    int textScale;
  };
  // The three runs share one data directory and their order matters. The first stores 1 and 150,
  // the second gives no flags and must find them again, and the third replaces them with 0 and 80.
  // That last step shows that naming the default palette overwrites the stored one.
  for (const Run& run : {Run{{"--palette", "colourblind", "--text-scale", "150"}, 1, 150}, Run{{}, 1, 150},
                         Run{{"--palette", "default", "--text-scale", "80"}, 0, 80}}) {
    std::vector<std::string> args{"--headless", "--frames", "2", "--report", "json", "--data-dir", data};
    args.insert(args.end(), run.flags.begin(), run.flags.end());
    const Outcome o = RunGame(args, dir);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const nlohmann::json report = nlohmann::json::parse(o.out);
    const nlohmann::json& settings = report["settings"];
    // A missing key yields -1, which matches no expected value, so it shows up as an ordinary
    // failure.
    EXPECT_EQ(settings.value("ColourPalette", -1), run.palette);
    EXPECT_EQ(settings.value("TextScale", -1), run.textScale);
  }
}

// A settings file with bytes that are not UTF-8 in a key and in a value, as another program or
// a damaged disk may leave it: both starts that print a report end normally with valid JSON.
struct InvalidTextStart {
  // Ends up in the test's name and in its directory's name, so the same limits apply as for
  // RefusalCase.
  const char* name;
  // Without the data directory, which the test adds once it has made one.
  std::vector<std::string> args;
};

void PrintTo(const InvalidTextStart& start, std::ostream* out) {
  *out << start.name;
}

class InvalidStoredText : public ::testing::TestWithParam<InvalidTextStart> {};

TEST_P(InvalidStoredText, TheGameEndsNormallyWithAValidReport) {
  // The child inherits this environment, so the case without --headless finds no display even on a
  // desktop machine.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  const fs::path dir = FreshDir(std::string("invalid-text-") + GetParam().name);
  // A normal first run creates the database, so that the damaged text lands in a settings file the
  // game made itself.
  ASSERT_EQ(RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()}, dir).exitCode, 0);
  {
    platform::Log log;
    log.SetEcho(false);
    auto store = platform::SqliteSettingsStore::Open(dir / "data" / "settings.db", log);
    // The bytes FF and C0 occur nowhere in valid UTF-8. Each one becomes a replacement character
    // of its own in the report, U+FFFD, which is written EF BF BD.
    store->SetString("PlayerName", "Zed\xFF\xC0");
    // ED A0 80 would encode a surrogate, which UTF-8 forbids; its three bytes come back as three
    // replacement characters. The value starts with a continuation byte that continues nothing.
    // The letters after the escapes must not be hexadecimal digits, or the compiler would read
    // them as part of the escape.
    store->SetString("Odd\xED\xA0\x80key", "\x80value");
  }
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--data-dir", (dir / "data").string()});
  const Outcome o = RunGame(args, dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json report = nlohmann::json::parse(o.out);
  EXPECT_EQ(report["settings"]["PlayerName"], "Zed\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(report["settings"]["Odd\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDkey"], "\xEF\xBF\xBDvalue");
  auto log = std::make_shared<platform::Log>();
  log->SetEcho(false);
  auto store = platform::SqliteSettingsStore::Open(dir / "data" / "settings.db", *log);
  // Replacement happens only in the report; reading or printing the settings must not rewrite the
  // bytes in the database.
  EXPECT_EQ(store->GetString("PlayerName"), "Zed\xFF\xC0") << "the stored name is left as it was";
}

// The second case asks for neither --headless nor --report: without a display the game falls back
// to a headless run and prints its report unasked.
INSTANTIATE_TEST_SUITE_P(
    Starts, InvalidStoredText,
    ::testing::Values(InvalidTextStart{"Headless", {"--headless", "--frames", "3", "--report", "json"}},
                      InvalidTextStart{"NoDisplay", {"--frames", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, WithoutADisplayTheGameSaysSoInOneLineAndRunsHeadless) {
  // The child inherits this environment: no X, no Wayland, no video driver chosen by hand.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  const fs::path dir = FreshDir("no-display");
  const Outcome o = RunGame({"--frames", "5", "--data-dir", (dir / "data").string()}, dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // The message about the missing display must be there, and no message about an opened window.
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("window on the"), std::string::npos) << o.err;
  // No report was asked for; the fallback to a headless run prints one by itself.
  const nlohmann::json report = nlohmann::json::parse(o.out);
  EXPECT_EQ(report["frames"], 5) << "the frame limit asked for still holds";
}

// A display that is named but has no server behind it, such as one left over from an ended session.
TEST(Program, ADisplayWithNoServerIsNoDisplayAndTheRunEndsWithItsReport) {
  // Looks for a display number without an X socket, starting at 99, so that the name points to no
  // running server. If X99 exists, X100 is tried next, and so on.
  int number = 99;
  while (fs::exists(fmt::format("/tmp/.X11-unix/X{}", number))) ++number;
  const std::string display = fmt::format(":{}", number);
  setenv("DISPLAY", display.c_str(), 1);
  // These two could lead SDL to another display or driver, and the named display would never be
  // tried.
  for (const char* name : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  testing_support::ScratchDir dir("zumbly-app");
  // SDL asks D-Bus for the session bus on its way to the display, and libdbus keeps what it made
  // for that to the end of the process; that alone is not a leak of the game's.
  { std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n"; }
  // Read only by a program built with LeakSanitizer. Its summary of suppressions is turned off
  // because it would go to standard error, where exactly one line is expected below.
  setenv("LSAN_OPTIONS",
         fmt::format("suppressions={}:print_suppressions=0", (dir / "lsan.supp").string()).c_str(), 1);
  const Outcome o =
      RunGame({"--seconds", "2", "--report", "json", "--data-dir", (dir / "data").string()}, dir.path());
  // Removed before the first assertion, since a failed one leaves the test at once and would pass
  // these settings on to later tests.
  unsetenv("DISPLAY");
  unsetenv("LSAN_OPTIONS");

  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("DISPLAY=" + display), std::string::npos) << o.err;
  // This fallback also turns on the autopilot, although the command line did not ask for it.
  EXPECT_NE(o.err.find("running headless with the autopilot"), std::string::npos) << o.err;
  const nlohmann::json report = nlohmann::json::parse(o.out);
  EXPECT_EQ(report["frames"], 120) << "two seconds of fixed frames, as with no display at all";
  EXPECT_TRUE(report["rounds"].is_array());
}

// Looks at the path itself and not at what a link points to. The mask drops the file type and
// keeps the permission bits with set-user-ID, set-group-ID and sticky. A missing file gives 0,
// which matches none of the expected modes.
unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Other users must not read a player's name and progress, whatever the umask the game starts with.
TEST(Program, AFreshDataDirectoryAndItsFilesAreTheOwnersOnly) {
  testing_support::ScratchDir dir("zumbly-app");
  // Neither of the two levels exists yet, so the game has to create the directory and its parent
  // itself.
  const fs::path data = dir / "share" / "zumbly";
  // With this mask, files and directories made with the usual modes would come out as 0644 and
  // 0755, so 0600 and 0700 can only come from the game. The mask belongs to the whole process and
  // is put back right after the run, before an assertion can leave the test.
  const mode_t oldMask = ::umask(022);
  const Outcome o = RunGame({"--headless", "--frames", "3", "--data-dir", data.string()}, dir.path());
  ::umask(oldMask);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(ModeOf(data), 0700u);
  for (const char* name : {"zumbly.lock", "zumbly.log", "settings.db"}) {
    EXPECT_EQ(ModeOf(data / name), 0600u) << name;
  }
}

// A symlink planted where the game keeps a file it empties must not make it empty the link's target.
struct PlantedLinkCase {
  std::string name;
  // The name inside the data directory where the link is planted; the message must mention it too.
  std::string file;
  // 1 where the game gives up, 0 where it can play on without the file.
  int exitCode;
  std::string line;  // what the one line on the terminal says
};

void PrintTo(const PlantedLinkCase& c, std::ostream* os) {
  *os << c.name;
}

class PlantedLinks : public ::testing::TestWithParam<PlantedLinkCase> {};

// The link is in place before the game starts and points to a file outside the data directory.
// Afterwards three things count: the target's content, the exit status, and a single line naming
// both the file and the reason.
TEST_P(PlantedLinks, TheTargetIsLeftAloneAndOneLineSaysSo) {
  const PlantedLinkCase& c = GetParam();
  testing_support::ScratchDir dir("zumbly-app");
  const fs::path target = dir / "precious.txt";
  { std::ofstream(target) << "someone else's file\n"; }
  fs::create_directories(dir / "data");
  fs::create_symlink(target, dir / "data" / c.file);

  const Outcome o =
      RunGame({"--headless", "--frames", "3", "--data-dir", (dir / "data").string()}, dir.path());
  EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
  // Opening the link for writing with truncation would have left this file empty or filled with
  // the game's own text.
  EXPECT_EQ(ReadAll(target), "someone else's file\n");
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find(c.file), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("symbolic link"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(c.line), std::string::npos) << o.err;
}

// The two files differ in weight: without its lock the game refuses to start, while without a log
// file it plays on and ends normally.
INSTANTIATE_TEST_SUITE_P(
    DataDirectory, PlantedLinks,
    ::testing::Values(PlantedLinkCase{"Lock", "zumbly.lock", 1, "refusing to use it"},
                      PlantedLinkCase{"Log", "zumbly.log", 0, "logging to standard error only"}),
    [](const ::testing::TestParamInfo<PlantedLinkCase>& info) { return info.param.name; });

TEST(Program, TheTerminalShowsWarningsAndErrorsTheLogFileAndVerboseShowEverything) {
  // A minute of autopilot rounds writes the game's notes: the autopilot's presses, a session counted.
  const std::vector<std::string> notes{"autopilot presses", "IncrementSessionsCount"};
  // Both runs use the same seed and length, so the flag is the only difference that matters
  // between them.
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    const fs::path dir = FreshDir(verbose ? "verbose" : "quiet");
    std::vector<std::string> args{"--headless", "--autoplay", "--seconds",  "60",
                                  "--seed",     "3",          "--data-dir", (dir / "data").string()};
    if (verbose) args.push_back("--verbose");
    const Outcome o = RunGame(args, dir);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string logFile = ReadAll(dir / "data" / "zumbly.log");
    for (const std::string& note : notes) {
      EXPECT_NE(logFile.find(note), std::string::npos) << note << " is missing from the log file";
      // Compares presence with the flag, so it fails both when a note is missing from the verbose
      // run and when one appears in the quiet run.
      EXPECT_EQ(o.err.find(note) != std::string::npos, verbose) << note << " on the terminal:\n" << o.err;
    }
  }
}

TEST(Terminal, AnAudioDeviceThatWillNotOpenSaysSoInOneLogLineAndAlsaPrintsNothing) {
  // SDL's ALSA driver opens the device AUDIODEV names; ALSA prints its own errors about one that
  // does not exist, whether or not the machine has a sound card.
  if (!dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD) && !dlopen("libasound.so.2", RTLD_NOW)) {
    // The first dlopen only finds a library already in the process, the second one tries to load
    // it. When both fail, there is no ALSA whose messages could be tested.
    GTEST_SKIP() << "no libasound on this machine";
  }
  // The device is created in this process, not in a child, so these variables act on the test
  // program itself and are removed again further down.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "zumbly-no-such-device", 1);
  const fs::path dir = FreshDir("alsa");
  platform::Log log;
  log.SetEcho(false);
  // Pushes out text still waiting in the buffer, so that it does not land in the captured file.
  std::fflush(stderr);
  // Keeps a second descriptor for the real standard error, to be put back later. The redirection
  // works on the descriptor, so it catches output from any library in the process, whichever way
  // it writes.
  const int savedStderr = dup(2);
  const int captured = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(captured, 2);
  auto device = platform::SdlMixerAudioDevice::Create(log);
  // Flushed again while the file is still in place; otherwise buffered text would escape to the
  // terminal and the capture would look empty.
  std::fflush(stderr);
  // Put back before the checks, so that their own failure messages reach the terminal.
  dup2(savedStderr, 2);
  close(captured);
  close(savedStderr);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("AUDIODEV");

  EXPECT_FALSE(device) << "a device that does not exist opened";
  EXPECT_EQ(ReadAll(dir / "stderr.txt"), "") << "printed past the log";
  // Exactly one message for the player, with ALSA's details kept apart as a separate note.
  EXPECT_EQ(log.Count("playing without sound"), 1u);
  EXPECT_TRUE(log.Contains("Audio: ALSA reported")) << "ALSA's own account is kept as a note in the log:\n"
                                                    << fmt::format("{}", fmt::join(log.Lines(), "\n"));
}

// The parser's refusal is covered by the ScreenshotWhileHeadless case; here the program itself
// must stop with it.
TEST(Program, AScreenshotOfAHeadlessRunIsRefused) {
  const Outcome o = RunGame({"--headless", "--screenshot", "x.png"}, FreshDir("headless-shot"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_FALSE(fs::exists("x.png"));
}

TEST(Program, ASecondGameOnTheSameDataDirectorySaysSoAndExits) {
  const fs::path dir = FreshDir("locked");
  // The test plays the part of the running game by holding the lock itself. The variable has to
  // live until the child has ended, or the child could take the lock and run normally.
  auto lock = platform::DataDirLock::Acquire(dir / "data");
  ASSERT_TRUE(lock);
  const Outcome o = RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()}, dir);
  EXPECT_NE(o.exitCode, 0);
  EXPECT_NE(o.err.find("already"), std::string::npos) << o.err;
  // The missing database shows that the second game stopped before it opened any settings.
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.db")) << "the running game's data was left alone";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
