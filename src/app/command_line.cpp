/*
 * Turns the program's arguments into a ParseResult, which carries checked options, a text to
 * print, or a refusal. CLI11 splits the arguments, but values with a range or a fixed set of words
 * arrive as plain text and go through the Check functions, which share NumberFrom for numbers and
 * Given for quoting. A check answers with a message, where an empty one means the value is good,
 * and the first message found ends the parse through Refuse. Only once the single values are good
 * are combinations of options compared, so a bad value is reported before a clash.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <tuple>
#include <utility>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "scenes/accessibility.h"

namespace app {

namespace {
// The order here is the order in which help and refusals list the arenas. CheckArena goes by
// ParseArena and not by this list, so an arena left out here could still be chosen but would not
// be named in those texts.
constexpr scenes::Arena kArenas[] = {scenes::Arena::Classic, scenes::Arena::Hexagon, scenes::Arena::Crown,
                                     scenes::Arena::Tiles, scenes::Arena::Showroom};

// Callers pass the message without the program's name, which is put in front here. The result is a
// fresh one, so options read before the refusal do not travel with it.
ParseResult Refuse(std::string message) {
  ParseResult result;
  result.action = ParseResult::Action::Exit;
  result.exitCode = 2;
  result.error = fmt::format("zumbly: {}", message);
  return result;
}

// The end is trimmed before the inner breaks are replaced, so a final newline does not turn into a
// trailing space: "a\nb\n" becomes "a b".
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// The arenas this build has, as "classic, showroom".
std::string AvailableArenas() {
  std::string list;
  for (scenes::Arena arena : kArenas) {
    if (!scenes::ArenaAvailable(arena)) continue;
    // The separator goes in front of each name but the first, so arenas skipped above leave no
    // stray comma.
    if (!list.empty()) list += ", ";
    list += scenes::ArenaName(arena);
  }
  return list;
}

// A value as given, for a message: quoted, and cut short when someone pasted a novel.
std::string Given(const std::string& value) {
  // A value of exactly 40 chars is shown whole; one of 41 shows its first 40 and three dots.
  constexpr std::size_t kShown = 40;
  return value.size() <= kShown ? fmt::format("'{}'", value)
                                : fmt::format("'{}...'", value.substr(0, kShown));
}

// The whole text as one number of type T, or nothing (also when it is out of T's range).
template <typename T>
std::optional<T> NumberFrom(const std::string& text, std::errc* error) {
  // With the sign rule below, "+5" reads as 5, while "+-5" keeps its plus and is refused, as is a
  // lone "+". Callers look at the error to tell a number too big for T from text that is no
  // number, since both come back as nothing.
  T value{};
  const char* end = text.data() + text.size();
  // A plus sign is as good as none; from_chars reads only a minus.
  const char* begin = text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.data() + 1 : text.data();
  // from_chars stops at the first character that does not fit and still reports success, so the
  // end position has to be compared too: "12x" reads 12, stops at the x and becomes
  // invalid_argument. An out-of-range error is passed on as it is.
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  *error = ec == std::errc() && ptr != end ? std::errc::invalid_argument : ec;
  if (*error != std::errc()) return std::nullopt;
  return value;
}

// Each check answers the refusal's message, or an empty string when the value is good.
std::string CheckSeconds(const std::string& text, double* seconds) {
  // The longest run whose frame count stays within --frames' range, rounded down for the message.
  const double maxSeconds = std::floor(static_cast<double>(kMaxFrames) * kFixedFrameSeconds / 1e14) * 1e14;
  const std::string allowed = fmt::format("(> 0 and at most {:.3g})", maxSeconds);
  std::errc error{};
  const std::optional<double> value = NumberFrom<double>(text, &error);
  // This comes before the test for a missing value because an out-of-range number such as 1e999
  // also comes back empty and would otherwise be called no number at all.
  if (error == std::errc::result_out_of_range) {
    return fmt::format("--seconds: {} is out of range {}", Given(text), allowed);
  }
  if (!value) return fmt::format("--seconds: {} is not a number of seconds {}", Given(text), allowed);
  // from_chars accepts "inf" and "nan" as doubles, so they get this far and need a refusal of
  // their own.
  if (!std::isfinite(*value)) {
    return fmt::format("--seconds: {} is not a finite number of seconds {}", Given(text), allowed);
  }
  if (!(*value > 0)) return fmt::format("--seconds: {} is not more than 0 {}", Given(text), allowed);
  // Compared as seconds: beyond 2^62 frames the conversion to a count could overflow.
  if (*value > maxSeconds) {
    return fmt::format("--seconds: {} is too long {}", Given(text), allowed);
  }
  *seconds = *value;
  return {};
}

// The frame count is written only after the last check has passed; a refused text leaves the
// caller's value as it was.
std::string CheckFrames(const std::string& text, std::int64_t* frames) {
  const std::string allowed = fmt::format("(1 to {})", kMaxFrames);
  std::errc error{};
  const std::optional<std::int64_t> value = NumberFrom<std::int64_t>(text, &error);
  // Two cases share this message: a number too big for 64 bits, which has no value, and one that
  // fits but lies above kMaxFrames.
  if (error == std::errc::result_out_of_range || (value && *value > kMaxFrames)) {
    return fmt::format("--frames: {} is too many frames {}", Given(text), allowed);
  }
  if (!value) return fmt::format("--frames: {} is not a whole number of frames {}", Given(text), allowed);
  if (*value < 1) return fmt::format("--frames: {} is fewer than 1 frame {}", Given(text), allowed);
  *frames = *value;
  return {};
}

// Zero is a valid seed, and the upper end is the whole unsigned 64-bit range, so no comparison
// with a limit is needed after reading.
std::string CheckSeed(const std::string& text, std::uint64_t* seed) {
  const std::string allowed = fmt::format("(0 to {})", std::numeric_limits<std::uint64_t>::max());
  std::errc error{};
  // from_chars reads no sign into an unsigned number, so "-1" is refused here rather than wrapped.
  const std::optional<std::uint64_t> value = NumberFrom<std::uint64_t>(text, &error);
  if (error == std::errc::result_out_of_range) {
    return fmt::format("--seed: {} is beyond the largest seed {}", Given(text), allowed);
  }
  if (!value) {
    // Read again as a double just to choose the wording: "-1" and "-1.5" are called negative, "-x"
    // is not a whole number. The error is overwritten here, which is fine as it is not looked at
    // again.
    const bool negative = !text.empty() && text[0] == '-' && NumberFrom<double>(text, &error).has_value();
    return fmt::format("--seed: {} is {} {}", Given(text), negative ? "negative" : "not a whole number",
                       allowed);
  }
  *seed = *value;
  return {};
}

// A whole number from 1 to `most` for the option `name`.
std::string CheckCount(const char* name, const std::string& text, int most, const char* what, int* count) {
  // The option's name and the counted noun come from the caller, so one function words the
  // refusals for rounds and jobs alike: "--jobs" with "0" gives "--jobs: '0' is fewer than 1"
  // followed by this range.
  const std::string allowed = fmt::format("(1 to {})", most);
  std::errc error{};
  const std::optional<int> value = NumberFrom<int>(text, &error);
  if (error == std::errc::result_out_of_range || (value && *value > most)) {
    return fmt::format("{}: {} is too many {} {}", name, Given(text), what, allowed);
  }
  if (!value) return fmt::format("{}: {} is not a whole number of {} {}", name, Given(text), what, allowed);
  if (*value < 1) return fmt::format("{}: {} is fewer than 1 {}", name, Given(text), allowed);
  *count = *value;
  return {};
}

// An unknown name and a known arena that this build lacks get different messages; both list what
// can be chosen instead.
std::string CheckArena(const std::string& text, scenes::Arena* arena) {
  const std::optional<scenes::Arena> parsed = scenes::ParseArena(text);
  if (!parsed)
    return fmt::format("--arena: {} is not an arena (this build has: {})", Given(text), AvailableArenas());
  if (!scenes::ArenaAvailable(*parsed)) {
    return fmt::format("--arena: this build has no {} arena (available: {})", text, AvailableArenas());
  }
  *arena = *parsed;
  return {};
}
// The words must match exactly, case included. The target is optional so that a default palette
// asked for, stored as 0, differs from no --palette at all, which leaves it empty.
std::string CheckPalette(const std::string& text, std::optional<int>* palette) {
  if (text == "default") {
    *palette = 0;
  } else if (text == "colourblind") {
    *palette = 1;
  } else {
    return fmt::format("--palette: {} is not a palette (default, colourblind)", Given(text));
  }
  return {};
}

// Both limits are themselves allowed. The number stands alone: "120%" is refused because
// NumberFrom accepts nothing after the digits.
std::string CheckTextScale(const std::string& text, std::optional<int>* scale) {
  const std::string allowed =
      fmt::format("(a percentage, {} to {})", scenes::kTextScaleMin, scenes::kTextScaleMax);
  std::errc error{};
  const std::optional<int> value = NumberFrom<int>(text, &error);
  if (!value) return fmt::format("--text-scale: {} is not a whole number {}", Given(text), allowed);
  if (*value < scenes::kTextScaleMin || *value > scenes::kTextScaleMax) {
    return fmt::format("--text-scale: {} is outside {}", Given(text), allowed);
  }
  *scale = *value;
  return {};
}
}  // namespace

// The arguments come without the program's name, since CLI11 treats each entry of the vector as an
// argument.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App cli{"Zumbly: knock the bots off the island and be the last one standing.", "zumbly"};
  cli.set_version_flag("--version", std::string("zumbly ") + ZUMBLY_VERSION);
  // Words that are not options are refused below with a message of our own.
  cli.allow_extras();

  // Values are read as text and checked here, so that each refusal names what was given and what
  // is allowed.
  std::optional<std::string> arena;
  // An empty optional means the option was not given. The clash checks at the end rely on this,
  // because a value inside the options cannot show whether it was typed or was there from the
  // start.
  std::optional<std::string> seconds;
  std::optional<std::string> frames;
  std::optional<std::string> seed;
  std::optional<std::string> report;
  std::optional<std::string> ads;
  std::optional<std::string> palette;
  std::optional<std::string> textScale;
  std::optional<std::string> rounds;
  std::optional<std::string> balance;
  std::optional<std::string> jobs;
  Options options;
  cli.add_option("--arena", arena,
                 fmt::format("arena to play: {} (without it the arena cards show; showroom shows the art)",
                             AvailableArenas()))
      ->type_name("NAME");
  cli.add_flag("--headless", options.headless, "run without a window or sound, as fast as possible");
  cli.add_option("--seconds", seconds, "stop after this much game time (> 0)")->type_name("S");
  cli.add_option("--frames", frames, "stop after this many frames (>= 1)")->type_name("N");
  cli.add_flag("--autoplay", options.autoplay, "let the autopilot steer the player and press the buttons");
  cli.add_option("--seed", seed, "seed of the random generator (0 to 18446744073709551615)")->type_name("N");
  // Paths go into the options unchecked. The clash checks below take an empty path as an option
  // not given.
  cli.add_option("--data-dir", options.dataDir, "where the settings database and the log live")
      ->type_name("DIR");
  cli.add_option("--screenshot", options.screenshot,
                 "write the last frame as PNG to this file before exiting")
      ->type_name("FILE.png");
  cli.add_option("--report", report, "print a summary at exit; the only format is json")->type_name("json");
  cli.add_option(
         "--ads", ads,
         "house ads: house (the game's promotions, the default), fail (every load fails) or fail-show "
         "(every show fails)")
      ->type_name("MODE");
  cli.add_flag("--verbose", options.verbose,
               "show every log line on the terminal, not only warnings and errors");
  cli.add_option("--palette", palette,
                 "store the colour palette: default, or colourblind (kept apart for red-green blindness)")
      ->type_name("NAME");
  cli.add_option("--text-scale", textScale,
                 fmt::format("store the size of the game's text, a percentage ({} to {}, default {})",
                             scenes::kTextScaleMin, scenes::kTextScaleMax, scenes::kTextScaleDefault))
      ->type_name("N");
  cli.add_option("--rounds", rounds, "stop once this many rounds have a result (>= 1)")->type_name("N");
  cli.add_option("--balance", balance,
                 "play N autopiloted rounds per arena and rank tier in games of their own, print a table of "
                 "win rates, round lengths and bot falls, and exit")
      ->type_name("N");
  cli.add_option("--out", options.balanceOut,
                 "with --balance: also write the table (balance.csv), a chart (balance.png) and each game's "
                 "report to this folder")
      ->type_name("DIR");
  cli.add_option("--jobs", jobs, "with --balance: games at once (default: one per core)")->type_name("N");
  cli.add_flag(
      "--reminders", options.reminders,
      "list the reminders pending in the data directory (due time in local time, title, text) and exit");

  cli.add_option("--record", options.record,
                 "write the run's seed, arena and input of every frame to this file")
      ->type_name("FILE");
  cli.add_option("--replay", options.replay,
                 "play a recorded run (its arena, seed and input) and check it ends as recorded")
      ->type_name("FILE");

  // CLI11 reads a vector from its end: it wants the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // CLI11 signals help and version by exceptions derived from ParseError, so these two must be
  // caught before it; in the other order, asking for help would end as a refusal.
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    ParseResult result;
    result.action = ParseResult::Action::Exit;
    // Help and version fill the output and leave the error empty, the reverse of what Refuse does.
    result.output = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    ParseResult result;
    result.action = ParseResult::Action::Exit;
    result.output = std::string("zumbly ") + ZUMBLY_VERSION + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    return Refuse(fmt::format("{}; see zumbly --help", OneLine(e.what())));
  }

  // Words CLI11 could not place end up here because extras are allowed above. Just the first is
  // named, even when there are more.
  if (const std::vector<std::string> extras = cli.remaining(); !extras.empty()) {
    const std::string& first = extras.front();
    // A lone "-" is too short to be an option, so it is reported as an unexpected argument.
    if (first.size() > 1 && first[0] == '-') {
      return Refuse(fmt::format("unknown option {}; see zumbly --help", Given(first)));
    }
    return Refuse(
        fmt::format("unexpected argument {}; options start with --, see zumbly --help", Given(first)));
  }

  // Stays empty while all is well. Each step below runs only if it is still empty, so the message
  // shown is that of the first bad value in the order of these steps, not the order typed.
  std::string problem;
  if (arena) {
    problem = CheckArena(*arena, &options.arena);
    options.arenaGiven = true;
  }
  if (problem.empty() && seconds) {
    double value = 0;
    problem = CheckSeconds(*seconds, &value);
    // Stored even when the check failed, leaving 0 here, but then the refusal below returns a
    // result without these options.
    options.seconds = value;
  }
  if (problem.empty() && frames) {
    std::int64_t value = 0;
    problem = CheckFrames(*frames, &value);
    options.frames = value;
  }
  if (problem.empty() && seed) problem = CheckSeed(*seed, &options.seed);
  if (problem.empty() && report) {
    if (*report == "json") {
      options.reportJson = true;
    } else {
      problem = fmt::format("--report: {} is not a report format (json)", Given(*report));
    }
  }
  if (problem.empty() && ads) {
    if (*ads == "house") {
      options.ads = AdsMode::House;
    } else if (*ads == "fail") {
      options.ads = AdsMode::FailLoads;
    } else if (*ads == "fail-show") {
      options.ads = AdsMode::FailShows;
    } else {
      problem = fmt::format("--ads: {} is not an ads mode (house, fail or fail-show)", Given(*ads));
    }
  }
  if (problem.empty() && palette) problem = CheckPalette(*palette, &options.colourPalette);
  if (problem.empty() && textScale) problem = CheckTextScale(*textScale, &options.textScale);
  // The three entries must have the same tuple type for the braced list to compile, so a further
  // count option needs the same kinds of limit and target. Pointers let the loop read the texts
  // and fill the options in place.
  for (const auto& [name, text, most, what, target] :
       {std::tuple{"--rounds", &rounds, kMaxRounds, "rounds", &options.rounds},
        std::tuple{"--balance", &balance, kMaxRounds, "rounds", &options.balance},
        std::tuple{"--jobs", &jobs, kMaxJobs, "games", &options.jobs}}) {
    // One star gives the optional, so this skips an option that was not given; the two stars below
    // reach its text.
    if (!problem.empty() || !*text) continue;
    int value = 0;
    problem = CheckCount(name, **text, most, what, &value);
    *target = value;
  }
  if (!problem.empty()) return Refuse(problem);

  // If both are given without --balance, the message names --jobs.
  if (!options.balance && (!options.balanceOut.empty() || options.jobs))
    return Refuse(fmt::format("{} goes with --balance", options.jobs ? "--jobs" : "--out"));
  if (options.balance) {
    // The report picks these for its games itself; given here they would be ignored.
    const std::pair<bool, const char*> ownChoices[] = {{!options.screenshot.empty(), "--screenshot"},
                                                       {options.reminders, "--reminders"},
                                                       {arena.has_value(), "--arena"},
                                                       {seconds.has_value(), "--seconds"},
                                                       {frames.has_value(), "--frames"},
                                                       {rounds.has_value(), "--rounds"},
                                                       {report.has_value(), "--report"},
                                                       {!options.dataDir.empty(), "--data-dir"},
                                                       {options.headless, "--headless"},
                                                       {options.autoplay, "--autoplay"}};
    // The first clash in the table's order is named: with both --seconds and --arena given, that
    // is --arena, wherever they stood on the command line.
    for (const auto& [given, name] : ownChoices) {
      if (given)
        return Refuse(fmt::format("--balance runs games of its own; it cannot be used with {}", name));
    }
  }

  // Options whose feature this build lacks are refused rather than silently ignored.
  if (!options.screenshot.empty() && options.headless)
    return Refuse("--screenshot needs a rendered frame; it cannot be used with --headless");

  // A replay brings its own arena, seed, input and length.
  if (!options.replay.empty()) {
    // The first match wins, so --seed with --frames names --seed. Arena, seed, seconds and frames
    // are tested by their raw texts, which are set even if the value typed equals the default.
    const char* clash = !options.record.empty() ? "--record"
                        : options.autoplay      ? "--autoplay"
                        : arena                 ? "--arena"
                        : seed                  ? "--seed"
                        : seconds               ? "--seconds"
                        : frames                ? "--frames"
                                                : nullptr;
    if (clash)
      return Refuse(
          fmt::format("--replay plays the recorded run as it was; it cannot be used with {}", clash));
  }

  // The action is left as ParseResult starts it; help, version and refusals are the ones that set
  // Exit.
  ParseResult result;
  result.options = std::move(options);
  return result;
}

}  // namespace app
