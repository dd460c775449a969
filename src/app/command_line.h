#pragma once
// The game's command line. Parsing never exits by itself: it says what to do, so that tests can
// check refusals and their messages.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenes/arenas.h"

namespace app {

struct Options {
  scenes::Arena arena = scenes::Arena::Classic;
  bool headless = false;
  std::optional<double> seconds;
  std::optional<std::int64_t> frames;
  bool autoplay = false;
  std::uint64_t seed = 1;
  std::string dataDir;  // empty: the default data directory
  std::string screenshot;
  bool reportJson = false;
};

struct ParseResult {
  enum class Action { Run, Exit } action = Action::Run;
  int exitCode = 0;
  std::string output;  // for standard output (help, version)
  std::string error;   // one line for standard error
  Options options;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
