#include "app/command_line.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace app {

namespace {
ParseResult Refuse(std::string message) {
  ParseResult result;
  result.action = ParseResult::Action::Exit;
  result.exitCode = 2;
  result.error = fmt::format("zumbly: {}; see zumbly --help", message);
  return result;
}

std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}
}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App cli{"Zumbly: knock the bots off the island and be the last one standing.", "zumbly"};
  cli.set_version_flag("--version", std::string("zumbly ") + ZUMBLY_VERSION);

  std::string arena = "classic";
  std::string report;
  std::optional<double> seconds;
  std::optional<std::int64_t> frames;
  Options options;
  cli.add_option("--arena", arena, "arena to play: classic, hexagon, crown or tiles; showroom shows the art")
      ->check(CLI::IsMember({"classic", "hexagon", "crown", "tiles", "showroom"}));
  cli.add_flag("--headless", options.headless, "run without a window or sound, as fast as possible");
  cli.add_option("--seconds", seconds, "stop after this much game time")->check(CLI::PositiveNumber);
  cli.add_option("--frames", frames, "stop after this many frames")->check(CLI::PositiveNumber);
  cli.add_flag("--autoplay", options.autoplay, "let the autopilot steer the player and press the buttons");
  cli.add_option("--seed", options.seed, "seed of the random generator");
  cli.add_option("--data-dir", options.dataDir, "where the settings database and the log live");
  cli.add_option("--screenshot", options.screenshot,
                 "write the last frame as PNG to this file before exiting");
  cli.add_option("--report", report, "print a summary at exit; the only format is json")
      ->check(CLI::IsMember({"json"}));

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    ParseResult result;
    result.action = ParseResult::Action::Exit;
    result.output = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    ParseResult result;
    result.action = ParseResult::Action::Exit;
    result.output = std::string("zumbly ") + ZUMBLY_VERSION + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    return Refuse(OneLine(e.what()));
  }

  options.arena = *scenes::ParseArena(arena);
  options.seconds = seconds;
  options.frames = frames;
  options.reportJson = report == "json";

  // Options whose feature this build lacks are refused rather than silently ignored.
  if (!scenes::ArenaAvailable(options.arena)) {
    return Refuse(fmt::format("this build has no {} arena (available: classic, showroom)", arena));
  }
  if (!options.screenshot.empty() && options.headless)
    return Refuse("--screenshot needs a rendered frame; it cannot be used with --headless");

  ParseResult result;
  result.options = std::move(options);
  return result;
}

}  // namespace app
