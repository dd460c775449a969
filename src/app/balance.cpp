/*
 * Measures how autopiloted games turn out for each pair of arena and rank tier by running the game
 * itself as child processes and adding up their reports. PlanBalance cuts the work into cells and
 * games. RunBalance gives each game its own data directory, keeps a limited number running at once
 * and turns each finished game's JSON into rounds through RoundsFromReport. SummariseBalance then
 * folds the rounds into one row per cell, and the table, the CSV and the chart are three views of
 * those rows. Rounds and cells are joined by arena and tier name, so both must take their names
 * from the same plan.
 */
#include "app/balance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/characters_manager.h"
#include "core/constants.h"
#include "core/fall_tracker.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_settings_store.h"
#include "scenes/arenas.h"

// POSIX leaves the declaration of this to the program; Spawn passes it on so that the games
// inherit the environment.
extern char** environ;

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The order here becomes the order of the cells, and with it that of the table's rows, the chart's
// bars and their colours.
constexpr scenes::Arena kBalanceArenas[] = {scenes::Arena::Classic, scenes::Arena::Hexagon,
                                            scenes::Arena::Crown, scenes::Arena::Tiles};
// A game that has not finished its rounds in this much game time per round is stuck; it stops there
// and the table says what it did play. Autopiloted rounds take well under a minute.
constexpr double kSecondsPerRound = 600;

}  // namespace

// Each tier starts kPointsPerTier points after the one before: the first at 0, the third at twice
// that constant.
std::vector<BalanceTier> BalanceTiers() {
  std::vector<BalanceTier> tiers;
  // The tier the bots are picked by stops at Diamond, however many points are stored.
  for (int tier = 0; tier <= static_cast<int>(Constants::Ranks::Diamond); ++tier) {
    tiers.push_back({std::string(Constants::RankName(static_cast<Constants::Ranks>(tier))),
                     tier * CharactersManager::kPointsPerTier});
  }
  return tiers;
}

// The cap on rounds in one game is the distance between two tiers' starting points. A game begins
// at its tier's first point, so as long as a round adds at most one point, no round starts above
// the tier being measured.
int BalanceRoundsPerGame() {
  return CharactersManager::kPointsPerTier;
}

// Cells come out arena by arena and, within each, tier by tier. A cell is listed even when
// roundsPerCell is zero or less and it gets no games, so it still has a row in the summary.
BalancePlan PlanBalance(int roundsPerCell, std::uint64_t seed) {
  BalancePlan plan;
  for (scenes::Arena arena : kBalanceArenas) {
    if (!scenes::ArenaAvailable(arena)) continue;
    for (const BalanceTier& tier : BalanceTiers()) {
      const BalanceCell cell{std::string(scenes::ArenaName(arena)), tier.name, tier.rankPoints};
      plan.cells.push_back(cell);
      // Splits the cell's rounds into full games and a remainder: with a cap of 10, 25 rounds
      // become batches 1, 2 and 3 of 10, 10 and 5 rounds.
      for (int left = roundsPerCell, batch = 1; left > 0; left -= BalanceRoundsPerGame(), ++batch) {
        // The seed is the base plus the game's index in the whole plan, since the size is read
        // before the push. Games therefore differ from one another, yet the same arguments give
        // the same plan. The batch number keeps directory names apart within a cell.
        plan.games.push_back({.cell = cell,
                              .arena = arena,
                              .rounds = std::min(left, BalanceRoundsPerGame()),
                              .seed = seed + plan.games.size(),
                              .dirName = fmt::format("{}-{}-{}", cell.arena, tier.name, batch)});
      }
    }
  }
  return plan;
}

// ---- The summary ----

std::vector<BalanceRow> SummariseBalance(const std::vector<BalanceCell>& cells,
                                         const std::vector<BalanceRound>& rounds) {
  // Rows follow the order of the cells, whatever order the rounds arrived in. A round whose names
  // match no cell is left out.
  std::vector<BalanceRow> rows;
  for (const BalanceCell& cell : cells) {
    BalanceRow row{.cell = cell};
    std::vector<double> lengths;
    double survival = 0;
    for (const BalanceRound& round : rounds) {
      if (round.arena != cell.arena || round.tier != cell.tier) continue;
      ++row.rounds;
      if (round.won) ++row.wins;
      lengths.push_back(round.duration);
      for (const BotFallRecord& fall : round.falls) {
        ++row.falls;
        survival += fall.at;
        // The conditional picks which counter to increment, so the two counters of a row add up to
        // its falls.
        ++(fall.byPlayer ? row.felledByPlayer : row.fellByThemselves);
      }
    }
    // Guards the divisions and the index below: a cell without rounds has nothing to average, and
    // the table and the chart test the round count before showing its figures.
    if (row.rounds > 0) {
      row.winRate = static_cast<double>(row.wins) / row.rounds;
      double sum = 0;
      for (double length : lengths) sum += length;
      row.meanLength = sum / row.rounds;
      std::sort(lengths.begin(), lengths.end());
      // Nearest rank: the smallest length that at least 90 % of the rounds do not exceed.
      const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(lengths.size())));
      // With 15 rounds, 0.9 * 15 = 13.5 rounds up to rank 14, which is index 13 of the sorted
      // lengths. The lower bound of 1 keeps the subtraction from wrapping below zero.
      row.p90Length = lengths[std::max<std::size_t>(rank, 1) - 1];
    }
    // Left unset when no bot fell, which the table shows as a dash and the CSV as an empty field.
    // Bots still in at the end of a round do not enter the mean, so it says nothing about how long
    // they would have lasted.
    if (row.falls > 0) row.meanSurvival = survival / row.falls;
    rows.push_back(row);
  }
  return rows;
}

// Takes a report whole or not at all: nullopt for text that is not JSON, for a missing round list,
// or for a single entry with a missing or wrongly typed field. An empty round list is valid and
// gives an empty vector.
std::optional<std::vector<BalanceRound>> RoundsFromReport(const std::string& reportText,
                                                          const BalanceCell& cell) {
  // With the last argument false the parser reports bad input as a discarded value instead of
  // throwing, so an empty or cut-off report ends at the check below.
  const json report = json::parse(reportText, nullptr, false);
  if (report.is_discarded() || !report.is_object() || !report.contains("rounds") ||
      !report["rounds"].is_array()) {
    return std::nullopt;
  }
  std::vector<BalanceRound> rounds;
  try {
    for (const json& entry : report["rounds"]) {
      // Arena and tier are copied from the cell, not read from the report, so they match exactly
      // when SummariseBalance compares them.
      BalanceRound round{.arena = cell.arena, .tier = cell.tier};
      // Any result other than "win" counts as a round not won.
      round.won = entry.at("result").get<std::string>() == "win";
      round.duration = entry.at("duration").get<double>();
      // A round without this list counts as one with no falls, whereas a fall without its time or
      // its cause throws and rejects the report.
      for (const json& fall : entry.value("bot_falls", json::array())) {
        BotFallRecord record{.at = fall.at("at").get<double>(), .byPlayer = fall.at("by_player").get<bool>()};
        // Optional in the report; the field keeps its default when the game did not write one.
        if (fall.contains("since_strike")) record.sinceStrike = fall["since_strike"].get<double>();
        round.falls.push_back(record);
      }
      rounds.push_back(std::move(round));
    }
  } catch (const json::exception&) {
    return std::nullopt;
  }
  return rounds;
}

// ---- Table and CSV ----

namespace {
std::string Seconds(double s) {
  return fmt::format("{:.1f}", s);
}
std::string Percent(double rate) {
  return fmt::format("{:.1f}%", rate * 100);
}
}  // namespace

// The header and the rows use the same format string, so a change of column width has to be made
// in both.
std::string BalanceTable(const std::vector<BalanceRow>& rows) {
  std::string text =
      fmt::format("{:<8} {:<10} {:>6} {:>8} {:>9} {:>9} {:>9} {:>9} {:>9}\n", "arena", "tier", "rounds",
                  "win rate", "mean s", "p90 s", "survive s", "by self", "by player");
  for (const BalanceRow& row : rows) {
    // Averages of a cell that played nothing are shown as dashes, so that they are not taken for a
    // measured zero.
    const bool any = row.rounds > 0;
    text +=
        fmt::format("{:<8} {:<10} {:>6} {:>8} {:>9} {:>9} {:>9} {:>9} {:>9}\n", row.cell.arena, row.cell.tier,
                    row.rounds, any ? Percent(row.winRate) : "-", any ? Seconds(row.meanLength) : "-",
                    any ? Seconds(row.p90Length) : "-", row.meanSurvival ? Seconds(*row.meanSurvival) : "-",
                    row.fellByThemselves, row.felledByPlayer);
  }
  // The window is read from FallTracker, so the explanation under the table follows the constant
  // if it changes.
  text +=
      "survive s: mean seconds from a round's start to a bot's fall, over the bots that fell; by self / by "
      "player: "
      "bots that fell with no strike of the player's (kick or shot) in the last " +
      fmt::format("{:g}", FallTracker::kStrikeWindowSeconds) +
      " s, and bots that fell within that time of one.\n"
      "crown: bots are out only when they drop off the floor, and the player has no strike there, so every "
      "fall is by self; a round ends when the chase is decided, not when the bots are gone.\n";
  return text;
}

// Keeps raw values for further calculation: a win rate of 0.4 is written as 0.4000, where the
// table says 40.0%. Fields are not quoted, so arena and tier names must stay free of commas.
std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
  std::string text =
      "arena,tier,rank_points,rounds,wins,win_rate,mean_length_s,p90_length_s,bot_falls,mean_survival_s,"
      "fell_by_themselves,felled_by_player\n";
  for (const BalanceRow& row : rows) {
    text += fmt::format("{},{},{},{},{},{:.4f},{:.3f},{:.3f},{},{},{},{}\n", row.cell.arena, row.cell.tier,
                        row.cell.rankPoints, row.rounds, row.wins, row.winRate, row.meanLength, row.p90Length,
                        row.falls, row.meanSurvival ? fmt::format("{:.3f}", *row.meanSurvival) : "",
                        row.fellByThemselves, row.felledByPlayer);
  }
  return text;
}

// ---- The chart ----

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// Capitals, digits and a few signs, five columns by seven rows each.
const std::map<char, std::array<const char*, 7>>& Glyphs() {
  // Built on first use and shared afterwards. Text reads seven rows of five characters without
  // checking lengths, so a new glyph must fill all of them, with spaces where it is blank.
  static const std::map<char, std::array<const char*, 7>> glyphs{
      {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
      {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
      {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
      {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
      {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
      {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
      {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
      {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
      {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
      {'J', {"    #", "    #", "    #", "    #", "    #", "#   #", " ### "}},
      {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
      {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
      {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
      {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
      {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
      {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
      {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
      {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
      {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
      {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
      {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
      {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
      {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
      {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
      {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
      {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
      {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
      {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
      {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
      {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
      {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
      {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
      {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
      {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
      {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
      {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
      {'%', {"##  #", "##  #", "   # ", "  #  ", " #   ", "#  ##", "#  ##"}},
      {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
      {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
      {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
  };
  return glyphs;
}

// Draws into an image of four bytes per pixel, row by row from the top left. Text goes through
// Fill, so the clipping there covers all drawing.
class Canvas {
 public:
  Canvas(int width, int height) {
    image_.width = width;
    image_.height = height;
    // Setting every byte to 255 makes the background white and opaque.
    image_.pixels.assign(static_cast<std::size_t>(width) * height * 4, 255);
  }
  // Clips the rectangle to the image, so callers may pass one that is partly or wholly outside: x
  // = -5 with w = 10 paints columns 0 to 4.
  void Fill(int x, int y, int w, int h, Rgb c) {
    for (int row = std::max(0, y); row < std::min(image_.height, y + h); ++row) {
      for (int col = std::max(0, x); col < std::min(image_.width, x + w); ++col) {
        std::uint8_t* p = &image_.pixels[(static_cast<std::size_t>(row) * image_.width + col) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
      }
    }
  }
  // Text in capitals, `scale` pixels per glyph dot; answers its width.
  int Text(int x, int y, std::string_view text, int scale, Rgb c) {
    int at = x;
    for (char ch : text) {
      const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // A character without a glyph, such as a space, draws nothing but still takes up its place.
      if (const auto found = Glyphs().find(up); found != Glyphs().end()) {
        for (int row = 0; row < 7; ++row) {
          for (int col = 0; col < 5; ++col) {
            if (found->second[row][col] == '#') Fill(at + col * scale, y + row * scale, scale, scale, c);
          }
        }
      }
      // Five columns of dots and one of spacing: 12 pixels per character at scale 2. TextWidth
      // relies on the same six, so the two must change together.
      at += 6 * scale;
    }
    return at - x;
  }
  static int TextWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * 6 * scale; }
  // Moves the pixels out, so this has to be the last call on a canvas.
  platform::ScreenImage Take() { return std::move(image_); }

 private:
  platform::ScreenImage image_;
};

constexpr Rgb kInk{40, 40, 48};
constexpr Rgb kGrid{225, 225, 232};
// Indexed by an arena's position in the chart, wrapping round after the fourth, and used for both
// the bars and the legend so that they agree.
constexpr std::array<Rgb, 4> kArenaColours{{{59, 130, 246}, {245, 158, 11}, {139, 92, 246}, {16, 185, 129}}};

// A step of 1, 2 or 5 times a power of ten that puts the top of the axis at or above `most`.
double NiceTop(double most) {
  // With nothing to show the axis still gets a height above zero, because Panel divides by it.
  if (most <= 0) return 1;
  // For 37 the power is 10, and the steps 10 and 20 fall short, so the axis ends at 50. For 72 it
  // takes the last step and ends at 100.
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  for (double step : {1.0, 2.0, 5.0, 10.0}) {
    if (step * power >= most) return step * power;
  }
  return 10 * power;
}

std::string AxisLabel(double value) {
  // An axis up to 50 is labelled 0, 12.5, 25, 37.5 and 50. The tolerance keeps a whole number that
  // carries a rounding error from gaining a decimal.
  return std::fabs(value - std::round(value)) < 1e-9 ? fmt::format("{:.0f}", value)
                                                     : fmt::format("{:.1f}", value);
}

// One panel: a bar per arena in each tier's group, the value of each row read by `value`.
template <typename Value>
void Panel(Canvas& canvas, int top, int height, std::string_view title, double axisTop, std::string_view unit,
           const std::vector<std::string>& arenas, const std::vector<std::string>& tiers,
           const std::vector<BalanceRow>& rows, Value value) {
  constexpr int kLeft = 90;
  constexpr int kRight = 30;
  // The 40 pixels above the plot hold the title and the 40 below it the tier names.
  const int plotTop = top + 40;
  const int plotBottom = top + height - 40;
  const int plotWidth = kBalanceChartWidth - kLeft - kRight;
  canvas.Text(kLeft, top + 8, title, 2, kInk);
  for (int tick = 0; tick <= 4; ++tick) {
    // Pixel rows count downwards, so higher ticks are subtracted from the bottom. Multiplying
    // before dividing by 4 keeps the integer rounding from adding up over the ticks.
    const int y = plotBottom - (plotBottom - plotTop) * tick / 4;
    canvas.Fill(kLeft, y, plotWidth, 1, kGrid);
    const std::string label = AxisLabel(axisTop * tick / 4) + std::string(unit);
    // Right-aligned to end 8 pixels short of the axis; glyphs are 14 pixels high at scale 2, so
    // moving up 7 centres the label on its line.
    canvas.Text(kLeft - 8 - Canvas::TextWidth(label, 2), y - 7, label, 2, kInk);
  }
  canvas.Fill(kLeft, plotTop, 2, plotBottom - plotTop + 1, kInk);
  canvas.Fill(kLeft, plotBottom, plotWidth, 2, kInk);
  // The empty frame is already drawn by now; going on would divide by zero in the widths below.
  if (tiers.empty() || arenas.empty()) return;
  const int groupWidth = plotWidth / static_cast<int>(tiers.size());
  // Leaves 12 pixels free on each side of a group. A group 200 pixels wide with four arenas has
  // (200 - 24) / 4 = 44 pixels per bar, of which 42 are painted and 2 separate it from the next.
  const int barWidth = std::max(2, (groupWidth - 24) / static_cast<int>(arenas.size()));
  for (std::size_t t = 0; t < tiers.size(); ++t) {
    const int groupLeft = kLeft + static_cast<int>(t) * groupWidth;
    canvas.Text(groupLeft + (groupWidth - Canvas::TextWidth(tiers[t], 2)) / 2, plotBottom + 12, tiers[t], 2,
                kInk);
    for (std::size_t a = 0; a < arenas.size(); ++a) {
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const BalanceRow& r) {
        return r.cell.arena == arenas[a] && r.cell.tier == tiers[t];
      });
      // Leaves the slot blank. Bars are placed by arena index, so the others keep their positions.
      if (row == rows.end() || row->rounds == 0) continue;
      // Clamped so that a value above the axis top cannot draw over the title.
      const double shown = std::clamp(value(*row) / axisTop, 0.0, 1.0);
      // A value of nothing still shows a sliver, so that it reads apart from a tier not played.
      const int barHeight = std::max(3, static_cast<int>(std::lround(shown * (plotBottom - plotTop))));
      canvas.Fill(groupLeft + 12 + static_cast<int>(a) * barWidth, plotBottom - barHeight, barWidth - 2,
                  barHeight, kArenaColours[a % kArenaColours.size()]);
    }
  }
}

}  // namespace

platform::ScreenImage BalanceChart(const std::vector<BalanceRow>& rows) {
  std::vector<std::string> arenas;
  std::vector<std::string> tiers;
  double longest = 0;
  for (const BalanceRow& row : rows) {
    // Names are collected in order of first appearance, which keeps the order of the rows. The
    // linear search is enough for lists this short.
    if (std::find(arenas.begin(), arenas.end(), row.cell.arena) == arenas.end())
      arenas.push_back(row.cell.arena);
    if (std::find(tiers.begin(), tiers.end(), row.cell.tier) == tiers.end()) tiers.push_back(row.cell.tier);
    if (row.rounds > 0) longest = std::max(longest, row.meanLength);
  }
  Canvas canvas(kBalanceChartWidth, kBalanceChartHeight);
  const int half = kBalanceChartHeight / 2;
  Panel(canvas, 0, half, "MEAN ROUND LENGTH (S)", NiceTop(longest), "", arenas, tiers, rows,
        [](const BalanceRow& r) { return r.meanLength; });
  // The axis is fixed at 100, so win rates can be compared between charts, while the length axis
  // above adapts to the longest mean.
  Panel(canvas, half, half, "WIN RATE", 100, "%", arenas, tiers, rows,
        [](const BalanceRow& r) { return r.winRate * 100; });
  // The legend, top right: a swatch and the arena's name each.
  int x = kBalanceChartWidth - 30;
  // Runs from the last arena to the first because x moves left from the right edge, so the legend
  // reads in arena order. Each entry is its text plus 30 pixels: 22 from swatch to text and 8
  // before the next swatch.
  for (std::size_t a = arenas.size(); a-- > 0;) {
    x -= Canvas::TextWidth(arenas[a], 2) + 30;
    canvas.Fill(x, 10, 16, 14, kArenaColours[a % kArenaColours.size()]);
    canvas.Text(x + 22, 10, arenas[a], 2, kInk);
  }
  return canvas.Take();
}

// ---- Running the games ----

namespace {

// A planned game with its directory and process. The pid stays negative until Spawn succeeds, and
// RunBalance takes a negative one to mean that the game never started.
struct Game : BalanceGame {
  fs::path dir{};
  pid_t pid = -1;
};

// A fresh data directory whose stored rank is the tier's first point.
bool PrepareDataDir(const Game& game, std::string* error) {
  std::error_code ec;
  // Clears what an earlier run left in the directory, so that old settings or an old report cannot
  // be counted as this game's.
  fs::remove_all(game.dir, ec);
  fs::create_directories(game.dir, ec);
  if (ec) {
    *error = fmt::format("cannot make {}: {}", game.dir.string(), ec.message());
    return false;
  }
  platform::Log log;
  auto store = platform::SqliteSettingsStore::Open(game.dir / "settings.db", log);
  store->SetInt("Rank", game.cell.rankPoints);
  // Asked after the write: a game whose rank was not stored would be counted under a tier it did
  // not play at.
  if (!store->persisting()) {
    *error = fmt::format("cannot store the rank in {}", (game.dir / "settings.db").string());
    return false;
  }
  return true;
}

pid_t Spawn(const std::string& program, const Game& game) {
  // The time limit grows with the rounds, so a game of 10 rounds gets 6000 seconds of game time.
  std::vector<std::string> args{program,
                                "--headless",
                                "--autoplay",
                                "--arena",
                                std::string(scenes::ArenaName(game.arena)),
                                "--data-dir",
                                game.dir.string(),
                                "--seed",
                                std::to_string(game.seed),
                                "--rounds",
                                std::to_string(game.rounds),
                                "--seconds",
                                fmt::format("{:g}", kSecondsPerRound * game.rounds),
                                "--report",
                                "json"};
  // These pointers lead into the strings of args, which must stay alive and unchanged until the
  // spawn call. The closing null marks the end of the list.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out = (game.dir / "report.json").string();
  const std::string err = (game.dir / "stderr.txt").string();
  // The child reads nothing, writes its report to report.json and sends messages to a file of
  // their own, so that log lines cannot spoil the JSON.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn returns its error instead of setting errno, and the pid is unspecified after a
  // failure, hence the reset to -1.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A file that cannot be opened gives an empty string, which RoundsFromReport turns down, so a
// missing report counts as no rounds played.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushes before testing the stream, because a failed write, such as on a full disk, may only
  // show once the buffer is emptied.
  return static_cast<bool>(out.flush());
}

// The one type the standard lets a signal handler write in this way. The handler only sets the
// flag; the loop in RunBalance does the stopping.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
  stopRequested = 1;
}

// Interrupted or told to stop, the report stops its games (each still reports what it played), starts
// no more, and prints what was played. Without SA_RESTART, so that the wait for a game returns.
void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// The name a program is called by may be relative or found through PATH, which posix_spawn does
// not search. The link in /proc gives the full path of the running binary, with the given name as
// the fallback.
std::string ThisProgram(const std::string& fallback) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fallback : self.string();
}

}  // namespace

int RunBalance(const Options& options, const std::string& program) {
  const std::string binary = ThisProgram(program);
  const int roundsPerCell = options.balance.value_or(1);
  // hardware_concurrency may answer 0 when the count is unknown, and with no job slots the loop
  // below would start nothing.
  const int jobs = options.jobs.value_or(static_cast<int>(std::max(1U, std::thread::hardware_concurrency())));

  // The games' data directories: kept with the table when there is a folder for it, else
  // temporary.
  fs::path runsDir;
  std::error_code ec;
  if (!options.balanceOut.empty()) {
    runsDir = fs::path(options.balanceOut) / "runs";
    // Deletes the whole runs folder of an earlier report in the same place; the table files beside
    // it are only overwritten at the end.
    fs::remove_all(runsDir, ec);
  } else {
    std::string pattern = (fs::temp_directory_path(ec) / "zumbly-balance-XXXXXX").string();
    // Replaces the X characters in place, so afterwards pattern holds the path of the folder that
    // was made.
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "zumbly: balance: cannot make a temporary folder: %s\n", std::strerror(errno));
      return 1;
    }
    runsDir = pattern;
  }

  const BalancePlan plan = PlanBalance(roundsPerCell, options.seed);
  const std::vector<BalanceCell>& cells = plan.cells;
  // Filled completely before the first game starts: running keeps pointers into this vector, and
  // growing it later would leave them dangling.
  std::vector<Game> games;
  for (const BalanceGame& planned : plan.games) {
    Game game{planned};
    game.dir = runsDir / game.dirName;
    games.push_back(std::move(game));
  }

  std::vector<BalanceRound> rounds;
  bool complete = true;
  std::size_t next = 0;
  std::size_t finished = 0;
  std::vector<Game*> running;
  bool stopping = false;
  StopOnSignals();
  // After a stop request the loop goes on only until the running games have been collected;
  // without one it also goes on while games are waiting to start.
  while (!running.empty() || (!stopRequested && next < games.size())) {
    // Runs once, on the first pass that sees the request. The games are asked to end, not
    // abandoned, and their reports are still read below.
    if (stopRequested && !stopping) {
      stopping = true;
      std::fprintf(stderr, "zumbly: balance: stopping; %zu games not started\n", games.size() - next);
      complete = false;
      for (const Game* game : running) kill(game->pid, SIGTERM);
    }
    while (!stopRequested && next < games.size() && static_cast<int>(running.size()) < jobs) {
      Game& game = games[next++];
      std::string error;
      if (PrepareDataDir(game, &error)) game.pid = Spawn(binary, game);
      // A game that cannot be prepared or started counts as finished and marks the result
      // incomplete, but the others still run.
      if (game.pid < 0) {
        std::fprintf(stderr, "zumbly: balance: %s %s: %s\n", game.cell.arena.c_str(), game.cell.tier.c_str(),
                     error.empty() ? "cannot start the game" : error.c_str());
        complete = false;
        ++finished;
        continue;
      }
      running.push_back(&game);
    }
    // Every start in this pass failed, so there is no child to wait for; waitpid would fail and
    // end the whole report.
    if (running.empty()) continue;
    int status = 0;
    // The request came while games were being started. Going back to the top sends them SIGTERM
    // before the wait blocks.
    if (stopRequested && !stopping) continue;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      // A signal broke off the wait; the next pass looks at the stop flag.
      if (errno == EINTR) continue;
      std::fprintf(stderr, "zumbly: balance: waiting for the games failed: %s\n", std::strerror(errno));
      return 1;
    }
    const auto at =
        std::find_if(running.begin(), running.end(), [&](const Game* g) { return g->pid == done; });
    if (at == running.end()) continue;
    Game& game = **at;
    running.erase(at);
    ++finished;
    // Read whatever the exit status, so rounds from a game that failed or was stopped still count
    // if its report is intact.
    const std::optional<std::vector<BalanceRound>> played =
        RoundsFromReport(ReadText(game.dir / "report.json"), game.cell);
    const int count = played ? static_cast<int>(played->size()) : 0;
    if (played) rounds.insert(rounds.end(), played->begin(), played->end());
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A game can exit normally and still fall short, for instance by reaching its time limit, so
    // the number of rounds is checked as well as the status.
    if (!exited || count < game.rounds) {
      complete = false;
      std::fprintf(stderr, "zumbly: balance: %s %s (seed %llu) played %d of %d rounds%s; see %s\n",
                   game.cell.arena.c_str(), game.cell.tier.c_str(),
                   static_cast<unsigned long long>(game.seed), count, game.rounds,
                   exited ? "" : " and failed", (game.dir / "stderr.txt").string().c_str());
    }
    std::fprintf(stderr, "zumbly: balance: %zu of %zu games done\n", finished, games.size());
  }

  const std::vector<BalanceRow> rows = SummariseBalance(cells, rounds);
  // Printed even when games failed or were stopped; the exit code tells the caller that the
  // figures are partial.
  std::fputs(BalanceTable(rows).c_str(), stdout);
  std::fflush(stdout);

  if (!options.balanceOut.empty()) {
    const fs::path out(options.balanceOut);
    platform::Log log;
    if (!WriteText(out / "balance.csv", BalanceCsv(rows))) {
      std::fprintf(stderr, "zumbly: balance: cannot write %s\n", (out / "balance.csv").string().c_str());
      complete = false;
    }
    if (!platform::WritePng(out / "balance.png", BalanceChart(rows), log)) {
      std::fprintf(stderr, "zumbly: balance: cannot write %s\n", (out / "balance.png").string().c_str());
      complete = false;
    }
  } else if (complete) {
    // A temporary folder is removed only after a complete run, because the messages above point to
    // the stderr.txt files inside it.
    fs::remove_all(runsDir, ec);
  }
  return complete ? 0 : 1;
}

}  // namespace app
