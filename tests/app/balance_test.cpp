// The balance report: every arena at every tier plays its rounds in games of its own, and the
// table, the CSV and the chart say what those games reported.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/balance.h"
#include "support/game_process.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, by);) parts.push_back(part);
  return parts;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::stringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// What the games of one arena and tier reported, summed up here on our own.
struct Expected {
  int games = 0;
  int rounds = 0;
  int wins = 0;
  std::vector<double> lengths;
  int falls = 0;
  double survival = 0;
  int byPlayer = 0;
};

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / values.size();
}

double NearestRank90(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.9 * values.size()));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// The table's number in a cell: "-" for none, a trailing % dropped.
double Number(std::string text) {
  if (!text.empty() && text.back() == '%') text.pop_back();
  return std::stod(text);
}

TEST(BalanceReport, TwoRoundsEachOnEveryArenaAndTierMatchWhatTheGamesReported) {
  const fs::path dir = fs::path(ZUMBLY_TEST_TMP) / "app" / "balance";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "out";
  const testing_support::GameRun run = testing_support::RunGameIn(
      ZUMBLY_BINARY, {"--balance", "2", "--jobs", "2", "--out", out.string()}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<std::string> arenas{"classic", "hexagon", "crown", "tiles"};
  const std::vector<app::BalanceTier> tiers = app::BalanceTiers();
  ASSERT_EQ(tiers.size(), 5u) << "Bronze to Diamond";

  // The games' own reports, by "arena tier".
  std::map<std::string, Expected> expected;
  for (const fs::directory_entry& game : fs::directory_iterator(out / "runs")) {
    const std::vector<std::string> name = Split(game.path().filename().string(), '-');
    ASSERT_EQ(name.size(), 3u) << game.path();
    Expected& cell = expected[name[0] + " " + name[1]];
    ++cell.games;
    const json report = json::parse(testing_support::ReadAll(game.path() / "report.json"));
    // The game began at its tier's first rank point and gained one per win at most.
    const auto tier = std::find_if(tiers.begin(), tiers.end(),
                                   [&](const app::BalanceTier& t) { return t.name == name[1]; });
    ASSERT_NE(tier, tiers.end()) << game.path();
    int wins = 0;
    for (const json& round : report["rounds"]) wins += round["result"] == "win" ? 1 : 0;
    const int rank = report["settings"].value("Rank", 0);
    EXPECT_GE(rank, tier->rankPoints) << game.path();
    EXPECT_LE(rank, tier->rankPoints + wins) << game.path();
    for (const json& round : report["rounds"]) {
      ++cell.rounds;
      cell.wins += round["result"] == "win" ? 1 : 0;
      const double length = round["duration"].get<double>();
      cell.lengths.push_back(length);
      for (const json& fall : round["bot_falls"]) {
        ++cell.falls;
        const double at = fall["at"].get<double>();
        // A fall belongs to the round it happened in.
        EXPECT_GE(at, 0) << game.path();
        EXPECT_LE(at, length + 1e-3) << game.path();
        cell.survival += at;
        cell.byPlayer += fall["by_player"].get<bool>() ? 1 : 0;
      }
      // Every bot is out when the player wins a kick-them-off round.
      if (name[0] == "classic" && round["result"] == "win") {
        EXPECT_GT(round["bot_falls"].size(), 0u);
      }
    }
  }
  ASSERT_EQ(expected.size(), arenas.size() * tiers.size());

  // The table: a header, then one row per arena and tier in that order.
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Split(run.out, '\n')) {
    const std::vector<std::string> words = Words(line);
    if (!words.empty() && std::find(arenas.begin(), arenas.end(), words[0]) != arenas.end())
      rows.push_back(words);
  }
  ASSERT_EQ(rows.size(), expected.size()) << run.out;
  std::size_t at = 0;
  for (const std::string& arena : arenas) {
    for (const app::BalanceTier& tier : tiers) {
      const std::vector<std::string>& row = rows[at++];
      SCOPED_TRACE(arena + " " + tier.name);
      ASSERT_EQ(row.size(), 9u);
      EXPECT_EQ(row[0], arena);
      EXPECT_EQ(row[1], tier.name);
      const Expected& cell = expected[arena + " " + tier.name];
      EXPECT_EQ(cell.games, 1);
      EXPECT_EQ(cell.rounds, 2);
      EXPECT_EQ(std::stoi(row[2]), cell.rounds);
      EXPECT_NEAR(Number(row[3]), 100.0 * cell.wins / cell.rounds, 0.051);
      EXPECT_NEAR(Number(row[4]), Mean(cell.lengths), 0.051);
      EXPECT_NEAR(Number(row[5]), NearestRank90(cell.lengths), 0.051);
      if (cell.falls == 0) {
        EXPECT_EQ(row[6], "-");
      } else {
        EXPECT_NEAR(Number(row[6]), cell.survival / cell.falls, 0.051);
      }
      EXPECT_EQ(std::stoi(row[7]), cell.falls - cell.byPlayer);
      EXPECT_EQ(std::stoi(row[8]), cell.byPlayer);
    }
  }
  EXPECT_NE(run.out.find("crown:"), std::string::npos) << "what the columns mean in the crown chase";
  // The autopilot kicks bots off the classic island: some of its falls are the player's.
  int classicByPlayer = 0;
  for (const app::BalanceTier& tier : tiers) classicByPlayer += expected["classic " + tier.name].byPlayer;
  EXPECT_GT(classicByPlayer, 0);

  // The CSV holds the same rows.
  const std::vector<std::string> csv = Split(testing_support::ReadAll(out / "balance.csv"), '\n');
  ASSERT_EQ(csv.size(), rows.size() + 1);
  EXPECT_EQ(
      csv[0],
      "arena,tier,rank_points,rounds,wins,win_rate,mean_length_s,p90_length_s,bot_falls,mean_survival_s,"
      "fell_by_themselves,felled_by_player");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(csv[i + 1]);
    const std::vector<std::string> fields = Split(csv[i + 1] + ",", ',');
    ASSERT_EQ(fields.size(), 12u);
    const std::vector<std::string>& row = rows[i];
    EXPECT_EQ(fields[0], row[0]);
    EXPECT_EQ(fields[1], row[1]);
    EXPECT_EQ(std::stoi(fields[2]), tiers[i % tiers.size()].rankPoints);
    EXPECT_EQ(fields[3], row[2]);
    EXPECT_NEAR(std::stod(fields[5]) * 100, Number(row[3]), 0.051);
    EXPECT_NEAR(std::stod(fields[6]), Number(row[4]), 0.051);
    EXPECT_NEAR(std::stod(fields[7]), Number(row[5]), 0.051);
    EXPECT_EQ(std::stoi(fields[8]), std::stoi(row[7]) + std::stoi(row[8]));
    if (row[6] == "-") {
      EXPECT_EQ(fields[9], "");
    } else {
      EXPECT_NEAR(std::stod(fields[9]), Number(row[6]), 0.051);
    }
    EXPECT_EQ(fields[10], row[7]);
    EXPECT_EQ(fields[11], row[8]);
  }

  // The chart: a PNG of the chart's size (the width and height of its header chunk, big-endian).
  std::ifstream png(out / "balance.png", std::ios::binary);
  std::vector<unsigned char> head(24);
  ASSERT_TRUE(png.read(reinterpret_cast<char*>(head.data()), 24)) << "no chart";
  EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 8),
            (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  auto big = [&](int from) {
    return (std::uint32_t{head[from]} << 24) | (std::uint32_t{head[from + 1]} << 16) |
           (std::uint32_t{head[from + 2]} << 8) | head[from + 3];
  };
  EXPECT_EQ(big(16), static_cast<std::uint32_t>(app::kBalanceChartWidth));
  EXPECT_EQ(big(20), static_cast<std::uint32_t>(app::kBalanceChartHeight));
}

// Told to stop, the report stops the games under way (each still reports what it played), starts no
// more, prints the table of what was played and says it is incomplete.
TEST(BalanceReport, ATerminatedReportStopsItsGamesAndPrintsWhatWasPlayed) {
  const fs::path dir = fs::path(ZUMBLY_TEST_TMP) / "app" / "balance-stopped";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "out";
  const testing_support::GameOutput output{dir / "stdout.txt", dir / "stderr.txt"};
  const pid_t report = testing_support::SpawnGame(
      ZUMBLY_BINARY, {"--balance", "7", "--jobs", "1", "--out", out.string()}, output);
  ASSERT_GT(report, 0);
  // The first game's first round has begun.
  const fs::path game = out / "runs" / "classic-Bronze-1";
  for (int i = 0; i < 6000; ++i) {
    if (testing_support::ReadAll(game / "zumbly.log").find("autopilot presses start") != std::string::npos)
      break;
    usleep(10000);
  }
  ASSERT_NE(testing_support::ReadAll(game / "zumbly.log").find("autopilot presses start"), std::string::npos);
  kill(report, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(report, &status, 0), report);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);

  const std::string err = testing_support::ReadAll(output.err);
  EXPECT_NE(err.find("stopping; 19 games not started"), std::string::npos) << err;
  EXPECT_EQ(std::distance(fs::directory_iterator(out / "runs"), fs::directory_iterator()), 1);
  // The game was stopped too, before its seven rounds, and reported what it played.
  const json played = json::parse(testing_support::ReadAll(game / "report.json"), nullptr, false);
  ASSERT_FALSE(played.is_discarded()) << "the game's report";
  const std::size_t rounds = played["rounds"].size();
  EXPECT_LT(rounds, 7u);
  std::string row;
  for (const std::string& line : Split(testing_support::ReadAll(output.out), '\n')) {
    if (line.rfind("classic  Bronze", 0) == 0) row = line;
  }
  ASSERT_FALSE(row.empty()) << testing_support::ReadAll(output.out);
  EXPECT_EQ(Words(row)[2], std::to_string(rounds));
}

// Every arena at every tier, each cell's rounds in games of at most a tier's worth of wins (so that
// none climbs into the next tier), each game with a seed and a folder of its own.
TEST(BalanceReport, PlanSplitsACellsRoundsIntoGamesThatStayInTheirTier) {
  struct Case {
    int roundsPerCell;
    std::vector<int> gameRounds;
  };
  for (const Case& c : {Case{1, {1}}, Case{7, {7}}, Case{8, {7, 1}}, Case{15, {7, 7, 1}}}) {
    SCOPED_TRACE(c.roundsPerCell);
    const app::BalancePlan plan = app::PlanBalance(c.roundsPerCell, 40);
    ASSERT_EQ(plan.cells.size(), 20u);
    ASSERT_EQ(plan.games.size(), plan.cells.size() * c.gameRounds.size());
    std::set<std::uint64_t> seeds;
    std::set<std::string> dirs;
    for (std::size_t i = 0; i < plan.games.size(); ++i) {
      const app::BalanceGame& game = plan.games[i];
      const app::BalanceCell& cell = plan.cells[i / c.gameRounds.size()];
      EXPECT_EQ(game.cell.arena, cell.arena);
      EXPECT_EQ(game.cell.tier, cell.tier);
      EXPECT_EQ(game.cell.rankPoints, cell.rankPoints);
      EXPECT_EQ(scenes::ArenaName(game.arena), cell.arena);
      EXPECT_EQ(game.rounds, c.gameRounds[i % c.gameRounds.size()]);
      // Its wins take the rank from the tier's first point to at most its last.
      EXPECT_LT(cell.rankPoints % 7 + game.rounds - 1, 7);
      seeds.insert(game.seed);
      dirs.insert(game.dirName);
    }
    EXPECT_EQ(seeds.size(), plan.games.size());
    EXPECT_EQ(dirs.size(), plan.games.size());
    EXPECT_EQ(*seeds.begin(), 40u);
  }
  const std::vector<app::BalanceCell> cells = app::PlanBalance(1, 1).cells;
  EXPECT_EQ(cells.front().arena, "classic");
  EXPECT_EQ(cells.front().tier, "Bronze");
  EXPECT_EQ(cells.front().rankPoints, 0);
  EXPECT_EQ(cells.back().arena, "tiles");
  EXPECT_EQ(cells.back().tier, "Diamond");
  EXPECT_EQ(cells.back().rankPoints, 28);
}

// One cell's summary: another tier's rounds stay out, a bot's fall goes to its striker's column, and
// the nearest-rank p90 of ten rounds is the ninth longest.
TEST(BalanceReport, SummaryOfOneCell) {
  const app::BalanceCell cell{"classic", "Gold", 14};
  std::vector<app::BalanceRound> rounds;
  for (int i = 1; i <= 10; ++i) {
    rounds.push_back({.arena = "classic",
                      .tier = "Gold",
                      .won = i % 2 == 0,
                      .duration = 10.0 * i,
                      .falls = {{.at = 1.0 * i, .byPlayer = i <= 3}}});
  }
  rounds.push_back({.arena = "classic", .tier = "Silver", .won = true, .duration = 999});
  const std::vector<app::BalanceRow> rows = app::SummariseBalance({cell}, rounds);
  ASSERT_EQ(rows.size(), 1u);
  const app::BalanceRow& row = rows[0];
  EXPECT_EQ(row.rounds, 10);
  EXPECT_EQ(row.wins, 5);
  EXPECT_DOUBLE_EQ(row.winRate, 0.5);
  EXPECT_DOUBLE_EQ(row.meanLength, 55);
  EXPECT_DOUBLE_EQ(row.p90Length, 90);
  ASSERT_TRUE(row.meanSurvival.has_value());
  EXPECT_DOUBLE_EQ(*row.meanSurvival, 5.5);
  EXPECT_EQ(row.felledByPlayer, 3);
  EXPECT_EQ(row.fellByThemselves, 7);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
