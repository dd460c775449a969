// zumbly: the game's entry point. Reads the command line, opens the data directory (one running
// game per directory), builds the engine with the desktop services and runs the frame loop.

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/report.h"
#include "platform/core/engine.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/sqlite_settings_store.h"
#include "scenes/arenas.h"

namespace {

volatile std::sig_atomic_t quitRequested = 0;
void RequestQuit(int) { quitRequested = 1; }

// Without a window the game still runs, so that `./play` on a machine without one shows it working.
constexpr double kWindowlessSeconds = 10;

int Run(const app::Options& requested) {
  app::Options options = requested;
  if (!options.headless) {
    std::fprintf(stderr, "zumbly: this build has no window yet; running headless%s\n",
                 options.seconds || options.frames ? "" : " for 10 s");
    options.headless = true;
    if (!options.seconds && !options.frames) options.seconds = kWindowlessSeconds;
    options.reportJson = true;
  }

  const std::filesystem::path dataDir =
      options.dataDir.empty() ? platform::DataDirLock::DefaultDataDir() : std::filesystem::path(options.dataDir);
  std::string lockError;
  auto lock = platform::DataDirLock::Acquire(dataDir, &lockError);
  if (!lock) {
    std::fprintf(stderr, "zumbly: %s\n", lockError.c_str());
    return 1;
  }

  auto log = std::make_shared<platform::Log>();
  if (!log->SetFile((dataDir / "zumbly.log").string())) {
    log->Warning(fmt::format("cannot write the log file in {}; logging to standard error only", dataDir.string()));
  }
  platform::EngineServices services;
  services.log = log;
  services.store = platform::SqliteSettingsStore::Open(dataDir / "settings.db", *log);
  services.clock = std::make_unique<platform::SystemClock>();
  services.application = std::make_unique<platform::DesktopApplication>(*log);
  platform::Engine engine(std::move(services), options.seed);

  std::signal(SIGINT, RequestQuit);
  std::signal(SIGTERM, RequestQuit);

  scenes::RegisterArena(engine, options.arena);
  engine.LoadSceneNow(scenes::kBootScene);
  engine.LoadSceneNow(scenes::kArenaScene);

  // Headless frames have a fixed length and run as fast as the machine allows.
  constexpr double kFrameSeconds = 1.0 / 60.0;
  app::FrameStats stats;
  const std::int64_t frameLimit =
      options.frames ? *options.frames
                     : options.seconds ? static_cast<std::int64_t>(std::ceil(*options.seconds / kFrameSeconds - 1e-9))
                                       : -1;
  for (std::int64_t frame = 0; !quitRequested && (frameLimit < 0 || frame < frameLimit); ++frame) {
    engine.Step(kFrameSeconds);
    stats.Add(engine.lastFrame());
  }
  engine.NotifyApplicationQuit();

  if (options.reportJson) {
    std::cout << app::BuildReport(options, engine, {}, stats).dump(2) << std::endl;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseCommandLine(args);
  if (parsed.action == app::ParseResult::Action::Exit) {
    if (!parsed.output.empty()) std::fputs(parsed.output.c_str(), stdout);
    if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return parsed.exitCode;
  }
  return Run(parsed.options);
}
