#pragma once
// The game's command line. Parsing never exits by itself: it says what to do, so that tests can
// check refusals and their messages.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenes/arenas.h"

namespace app {

// The length of a frame when the game runs headless or unwatched; `--seconds` becomes frames of it.
inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;
// The largest frame count `--frames` accepts (and `--seconds` may come to): below 2^62, so that a
// count and the arithmetic on it stay far from overflow.
inline constexpr std::int64_t kMaxFrames = (std::int64_t{1} << 62) - 1;

// The frames a `--seconds` limit comes to: the first frame that reaches it ends the run, and a run
// has at least one frame however short the time asked for.
inline std::int64_t FramesForSeconds(double seconds) {
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(seconds / kFixedFrameSeconds - 1e-9)));
}

// What the house ads do: show the game's promotions, or fail every load, or fail every show.
enum class AdsMode { House, FailLoads, FailShows };

struct Options {
  scenes::Arena arena = scenes::Arena::Classic;
  bool arenaGiven = false;  // without --arena the boot scene shows the arena cards
  bool headless = false;
  std::optional<double> seconds;
  std::optional<std::int64_t> frames;
  bool autoplay = false;
  std::uint64_t seed = 1;
  std::string dataDir;  // empty: the default data directory
  std::string screenshot;
  bool reportJson = false;
  bool verbose = false;  // every log line on standard error, not only warnings and errors
  bool reminders = false;  // list the pending reminders of the data directory and exit
  AdsMode ads = AdsMode::House;
  // Stored into the settings before the game starts: "ColourPalette" (0 default, 1 colour-blind)
  // and "TextScale" (a percentage).
  std::optional<int> colourPalette;
  std::optional<int> textScale;
  std::string record;  // write the run's start and input to this file
  std::string replay;  // play this recorded run instead of live input
  std::optional<int> rounds;  // stop once this many rounds have a result
  // The balance report: this many autopiloted rounds per arena and rank tier, in at most `jobs`
  // games at once, its table also written to `balanceOut` when that is set.
  std::optional<int> balance;
  std::string balanceOut;
  std::optional<int> jobs;
};

// The most rounds `--rounds` and `--balance` take, and the most games `--jobs` runs at once.
inline constexpr int kMaxRounds = 100000;
inline constexpr int kMaxJobs = 256;

struct ParseResult {
  enum class Action { Run, Exit } action = Action::Run;
  int exitCode = 0;
  std::string output;  // for standard output (help, version)
  std::string error;   // one line for standard error
  Options options;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
