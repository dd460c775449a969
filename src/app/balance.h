#pragma once
// The balance report: autopiloted rounds in every arena at every rank tier the bots know, each
// batch in a game process of its own with a fresh data directory, summed up as a table (and, on
// request, as CSV and a chart).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/report.h"
#include "platform/render/screenshot.h"
#include "scenes/arenas.h"

namespace app {

// A rank tier as the bots see it: its name and the stored "Rank" points a run starts from.
struct BalanceTier {
  std::string name;
  int rankPoints = 0;
};
// Every tier the bots' profiles are picked by, easiest first.
std::vector<BalanceTier> BalanceTiers();

// A game plays at most this many rounds: its rank points start at its tier's first point and gain
// one per win, so a batch this long never reaches the next tier.
int BalanceRoundsPerGame();

// One row of the table: an arena at a tier.
struct BalanceCell {
  std::string arena;
  std::string tier;
  int rankPoints = 0;
};

// A game of the report: its cell, how many rounds it plays, its seed, its data directory's name.
struct BalanceGame {
  BalanceCell cell;
  scenes::Arena arena = scenes::Arena::Classic;
  int rounds = 0;
  std::uint64_t seed = 0;
  std::string dirName;
};

// The cells (every arena this build has, at every tier) and the games that play `roundsPerCell`
// rounds in each, seeded from `seed` up.
struct BalancePlan {
  std::vector<BalanceCell> cells;
  std::vector<BalanceGame> games;
};
BalancePlan PlanBalance(int roundsPerCell, std::uint64_t seed);

// A round a game reported.
struct BalanceRound {
  std::string arena;
  std::string tier;
  bool won = false;
  double duration = 0;
  std::vector<BotFallRecord> falls{};
};

struct BalanceRow {
  BalanceCell cell;
  int rounds = 0;
  int wins = 0;
  double winRate = 0;     // 0 to 1; 0 with no rounds
  double meanLength = 0;  // seconds
  double p90Length = 0;   // seconds, nearest rank
  int falls = 0;
  std::optional<double> meanSurvival{};  // seconds from the round's start to a bot's fall; none without falls
  int fellByThemselves = 0;
  int felledByPlayer = 0;
};

// The rounds of each cell summed up, one row per cell in the cells' order.
std::vector<BalanceRow> SummariseBalance(const std::vector<BalanceCell>& cells,
                                         const std::vector<BalanceRound>& rounds);

// The rounds of a game's JSON report (what --report json prints), as rounds of this cell; none
// when the text is not such a report.
std::optional<std::vector<BalanceRound>> RoundsFromReport(const std::string& reportText,
                                                          const BalanceCell& cell);

// The table for the terminal, and what its columns mean in the crown chase.
std::string BalanceTable(const std::vector<BalanceRow>& rows);
// The same rows as CSV with a header line.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);
// Mean round length and win rate per tier, one bar per arena in each tier's group.
platform::ScreenImage BalanceChart(const std::vector<BalanceRow>& rows);
inline constexpr int kBalanceChartWidth = 960;
inline constexpr int kBalanceChartHeight = 640;

// Runs the whole report: games of `program` (this game's binary), at most options.jobs at once.
// Exit status 0 when every game played its rounds, 1 otherwise (the table still shows what was
// played).
int RunBalance(const Options& options, const std::string& program);

}  // namespace app
