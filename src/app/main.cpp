// zumbly: the game's entry point. Reads the command line, opens the data directory (one running
// game per directory), builds the engine with the desktop services, opens the window when there is
// a display (or a screenshot to take) and runs the frame loop.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/balance.h"
#include "app/command_line.h"
#include "app/reminders.h"
#include "app/replay.h"
#include "app/report.h"
#include "content/cue_palette.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/core/engine.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_painter.h"
#include "platform/render/display.h"
#include "platform/render/window.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/house_ad_platform.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/ui/input.h"
#include "platform/ui/sdl_input.h"
#include "scenes/accessibility.h"
#include "scenes/arenas.h"
#include "tools/autopilot.h"
#include "tools/pause_shot.h"
#include "tools/round_watcher.h"

namespace {

volatile std::sig_atomic_t quitRequested = 0;
void RequestQuit(int) {
  quitRequested = 1;
}

// Without a display the game still runs, so that `./play` on a machine without one shows it working.
constexpr double kWindowlessSeconds = 60;
// Headless frames, and frames nobody watches, have this fixed length.
constexpr double kFrameSeconds = app::kFixedFrameSeconds;

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Nobody can watch this run, so it shows that the game works: the autopilot plays for a minute and
// the report says what happened. Answers the second half of the line that says so.
std::string RunWithoutADisplay(app::Options& options) {
  if (!options.replay.empty()) {
    options.headless = true;
    return "replaying headless";
  }
  const bool limited = options.seconds || options.frames;
  options.headless = true;
  options.autoplay = true;
  if (!limited) options.seconds = kWindowlessSeconds;
  options.reportJson = true;
  return fmt::format("running headless with the autopilot{}", limited ? "" : " for 60 s");
}

std::int64_t FrameLimit(const app::Options& options) {
  if (options.frames) return *options.frames;
  if (options.seconds) return app::FramesForSeconds(*options.seconds);
  return -1;
}

// A recorded or replayed run: where its frames come from or go, the clock that follows its frames,
// and its state hash once the last frame has run.
struct Session {
  app::ReplayRecorder* recorder = nullptr;
  app::ReplayPlayer* player = nullptr;
  platform::ManualClock* clock = nullptr;
  std::uint64_t finalHash = 0;

  // The frame's time: the replay's, else `live`; false when the replay has run out.
  bool BeginFrame(double live, std::optional<bool> pause, double* seconds) {
    *seconds = live;
    if (player) {
      const std::optional<double> recorded = player->BeginFrame();
      if (!recorded) return false;
      *seconds = *recorded;
    }
    if (recorder) recorder->BeginFrame(*seconds, pause);
    return true;
  }
  void EndFrame(double seconds) {
    if (clock)
      clock->Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(seconds)));
  }
};

// Whether the rounds asked for (--rounds) all have a result.
bool RoundsDone(const app::Options& options, const tools::RoundWatcher& rounds) {
  return options.rounds && rounds.rounds().size() >= static_cast<std::size_t>(*options.rounds);
}

void RunHeadless(platform::Engine& engine, const app::Options& options, app::FrameStats& stats,
                 Session& session, const tools::RoundWatcher& rounds) {
  const std::int64_t frameLimit = FrameLimit(options);
  for (std::int64_t frame = 0; !quitRequested && !engine.application().quitRequested() &&
                               (frameLimit < 0 || frame < frameLimit) && !RoundsDone(options, rounds);
       ++frame) {
    double seconds = kFrameSeconds;
    if (!session.BeginFrame(kFrameSeconds, std::nullopt, &seconds)) break;
    engine.Step(seconds);
    session.EndFrame(seconds);
    stats.Add(engine.lastFrame());
  }
  session.finalHash = engine.StateHash();
}

std::string ScreenshotName(platform::Engine& engine) {
  return fmt::format(
      "zumbly-{}-{:06}.png",
      std::chrono::duration_cast<std::chrono::seconds>(engine.clock().UtcNow().time_since_epoch()).count(),
      engine.timeState().frameCount);
}

bool SaveScreenshot(const platform::Window& window, const std::filesystem::path& path, platform::Log& log) {
  const platform::Vector2 size = window.drawableSize();
  const platform::ScreenImage image =
      platform::CaptureFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y));
  if (!platform::WritePng(path, image, log)) return false;
  log.Info(fmt::format("screenshot written to {}", path.string()));
  return true;
}

// The windowed loop: real frame times (or fixed ones on the offscreen driver, where nobody watches
// and repeatable pictures matter more), SDL's events each frame, the frame shown after each step.
// Answers false when a screenshot was asked for and could not be written.
bool RunWindowed(platform::Engine& engine, platform::Window& window, const app::Options& options,
                 const std::filesystem::path& dataDir, app::FrameStats& stats, Session& session,
                 const tools::RoundWatcher& rounds) {
  platform::SdlInput input(engine);
  input.AttachWindow(window.sdlWindow());
  platform::UiPainter& painter = engine.AddSystem(std::make_unique<platform::UiPainter>(engine, window));
  // The game leaves only through its own question (Application::Quit), the window's close button
  // or a signal: Escape is the game's to handle.
  const bool watched = window.driver() != "offscreen";
  const std::int64_t frameLimit = options.frames ? *options.frames : -1;
  const double secondsLimit = options.seconds && !options.frames ? *options.seconds : -1;
  double elapsed = 0;
  bool screenshotWritten = false;
  // ZUMBLY_SHOW_PAUSE=pause|settings pauses the round half a second before a --frames run ends,
  // with the pause panel or its settings page up, for pictures of them.
  std::optional<tools::PauseShot> pauseShot;
  if (const char* text = std::getenv("ZUMBLY_SHOW_PAUSE")) {
    pauseShot = tools::ParsePauseShot(text);
    if (!pauseShot) {
      engine.log().Warning(fmt::format("ZUMBLY_SHOW_PAUSE '{}' is not pause or settings", text));
    }
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (std::int64_t frame = 0; !quitRequested && !engine.application().quitRequested(); ++frame) {
    if (frameLimit >= 0 && frame >= frameLimit) break;
    if (RoundsDone(options, rounds)) break;
    if (secondsLimit >= 0 && elapsed >= secondsLimit - 1e-9) break;
    if (pauseShot && frameLimit >= 0 && frame == std::max<std::int64_t>(0, frameLimit - 30) &&
        !tools::ShowPause(engine, *pauseShot)) {
      engine.log().Warning("ZUMBLY_SHOW_PAUSE: no running round to pause");
    }
    const platform::SdlPumpResult pumped = input.PumpEvents();
    if (pumped.quit) break;
    // A replay gives the engine its recorded pause notices instead.
    std::optional<bool> pause;
    if (pumped.pauseChanged && !session.player) {
      engine.NotifyApplicationPause(pumped.paused);
      pause = pumped.paused;
    }

    const auto start = Clock::now();
    const double seconds = watched ? std::chrono::duration<double>(start - last).count() : kFrameSeconds;
    last = start;
    elapsed += watched ? seconds : kFrameSeconds;
    double stepSeconds = frame == 0 && watched ? kFrameSeconds : seconds;
    if (!session.BeginFrame(stepSeconds, pause, &stepSeconds)) break;
    engine.Step(stepSeconds);
    session.EndFrame(stepSeconds);

    const bool lastFrame = (frameLimit >= 0 && frame + 1 >= frameLimit) ||
                           (secondsLimit >= 0 && elapsed >= secondsLimit - 1e-9) ||
                           (session.player && session.player->done());
    if (lastFrame && !options.screenshot.empty()) {
      screenshotWritten = SaveScreenshot(window, options.screenshot, engine.log());
    }
    if (engine.GetOrAddSystem<platform::Input>().GetKeyDown(platform::KeyCode::F12)) {
      SaveScreenshot(window, dataDir / ScreenshotName(engine), engine.log());
    }
    if (auto* renderer = engine.GetSystem<platform::GlRenderer>()) {
      renderer->SetPhysicsDebug(platform::GlRenderer::PhysicsDebugAfterKeys(
          renderer->physicsDebug(), engine.GetOrAddSystem<platform::Input>()));
    }
    const auto presentStart = Clock::now();
    window.Present();
    // Much of the drawing may happen only when the frame is shown, so the frame's cost includes it.
    platform::FrameTimings timings = engine.lastFrame();
    const double presentMs = std::chrono::duration<double, std::milli>(Clock::now() - presentStart).count();
    timings.renderMs += presentMs;
    timings.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    stats.Add(timings);
    painter.SetFrameTimings(timings);
  }
  session.finalHash = engine.StateHash();
  // Closed before its last frame: what was shown is gone with the swap, so one more frame is drawn
  // for the picture.
  if (!options.screenshot.empty() && !screenshotWritten) {
    engine.Step(kFrameSeconds);
    screenshotWritten = SaveScreenshot(window, options.screenshot, engine.log());
  }
  return options.screenshot.empty() || screenshotWritten;
}

int Run(const app::Options& requested) {
  app::Options options = requested;
  std::optional<app::Replay> replay;
  if (!options.replay.empty()) {
    app::ReplayRead read = app::ReadReplay(options.replay);
    if (!read.replay) {
      std::fprintf(stderr, "zumbly: %s\n", read.error.c_str());
      return 2;
    }
    const app::ReplayStart& start = read.replay->start;
    if (start.version != ZUMBLY_VERSION) {
      std::fprintf(
          stderr,
          "zumbly: %s was recorded by zumbly %s, whose rules may differ from zumbly %s; not replayed\n",
          options.replay.c_str(), start.version.c_str(), ZUMBLY_VERSION);
      return 2;
    }
    if (const std::uint64_t rules = app::RulesFingerprint(start); rules != start.rules) {
      std::fprintf(stderr,
                   "zumbly: %s was recorded with different game rules (fingerprint %s, this build's %s); not "
                   "replayed\n",
                   options.replay.c_str(), app::HashText(start.rules).c_str(), app::HashText(rules).c_str());
      return 2;
    }
    options.arena = start.arena;
    options.arenaGiven = !start.cards;
    options.seed = start.seed;
    replay = std::move(read.replay);
  }
  const bool display = HasDisplay() || std::getenv("SDL_VIDEODRIVER");
  if (!options.headless && !display) {
    if (!options.screenshot.empty()) {
      // Mesa renders without any X server through SDL's offscreen driver.
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else {
      std::fprintf(stderr, "zumbly: no display; %s\n", RunWithoutADisplay(options).c_str());
    }
  }

  const std::filesystem::path dataDir = options.dataDir.empty() ? platform::DataDirLock::DefaultDataDir()
                                                                : std::filesystem::path(options.dataDir);
  std::string lockError;
  auto lock = platform::DataDirLock::Acquire(dataDir, &lockError);
  if (!lock) {
    std::fprintf(stderr, "zumbly: %s\n", lockError.c_str());
    return 1;
  }

  auto log = std::make_shared<platform::Log>();
  // The log file keeps every line; the terminal shows warnings and errors unless asked for more.
  log->SetEchoLevel(options.verbose ? platform::LogLevel::Info : platform::LogLevel::Warning);
  const std::filesystem::path logPath = dataDir / "zumbly.log";
  if (std::string logError; !log->SetFile(logPath.string(), &logError)) {
    log->Warning(fmt::format("cannot write the log file {} ({}); logging to standard error only",
                             logPath.string(), logError));
  }
  // Made before the engine so that it outlives the renderer's buffers.
  std::unique_ptr<platform::Window> window;
  if (!options.headless) {
    std::string windowError;
    window = platform::Window::Create({.allowOffscreen = !options.screenshot.empty()}, *log, &windowError);
    if (window) {
      log->Info(fmt::format(
          "window on the {} video driver, OpenGL renderer {}, {} samples per pixel, vsync {}",
          window->driver(), window->glRenderer(), window->samples(), window->vsync() ? "on" : "off"));
    } else if (options.screenshot.empty()) {
      // A display that is named but does not open is no display: the run that has none follows.
      log->Warning(fmt::format("{}; {}", windowError, RunWithoutADisplay(options)));
    } else {
      log->Warning(fmt::format("{}; running without a window", windowError));
    }
  }
  platform::EngineServices services;
  services.log = log;
  Session session;
  std::optional<app::ReplayStart> recordStart;
  if (replay) {
    // A replay starts from the recorded settings and leaves the player's own untouched; its
    // analytics stay in memory.
    services.store = app::StoreWith(replay->start.settings);
    services.clock = std::make_unique<platform::ManualClock>(
        std::chrono::system_clock::time_point{std::chrono::seconds{replay->start.startUtcSeconds}});
  } else {
    services.store = platform::SqliteSettingsStore::Open(dataDir / "settings.db", *log);
    if (options.colourPalette) services.store->SetInt(content::kPaletteKey, *options.colourPalette);
    if (options.textScale) services.store->SetInt(scenes::kTextScaleKey, *options.textScale);
    services.analytics = platform::MakeDesktopAnalytics(
        std::make_shared<platform::AnalyticsFile>(dataDir / "analytics.jsonl", log));
    if (!options.record.empty()) {
      // The recorded run's clock starts now and moves with its frames, so that its replay reads
      // the same moments.
      recordStart.emplace();
      recordStart->arena = options.arena;
      recordStart->cards = !options.arenaGiven;
      recordStart->seed = options.seed;
      recordStart->startUtcSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
      recordStart->settings = services.store->Entries();
      recordStart->rules = app::RulesFingerprint(*recordStart);
      services.clock = std::make_unique<platform::ManualClock>(
          std::chrono::system_clock::time_point{std::chrono::seconds{recordStart->startUtcSeconds}});
    } else {
      services.clock = std::make_unique<platform::SystemClock>();
    }
  }
  if (replay || recordStart) session.clock = static_cast<platform::ManualClock*>(services.clock.get());
  services.application = std::make_unique<platform::DesktopApplication>(*log);
  services.ads = std::make_unique<platform::HouseAdPlatform>(
      platform::HouseAdSettings{.failLoads = options.ads == app::AdsMode::FailLoads,
                                .failDisplays = options.ads == app::AdsMode::FailShows});
  platform::Engine engine(std::move(services), options.seed);
  if (recordStart) {
    std::string recordError;
    auto recorder = app::ReplayRecorder::Create(engine, options.record, *recordStart, &recordError);
    if (!recorder) {
      std::fprintf(stderr, "zumbly: %s\n", recordError.c_str());
      return 2;
    }
    session.recorder = &engine.AddSystem(std::move(recorder));
  }
  if (replay)
    session.player = &engine.AddSystem(std::make_unique<app::ReplayPlayer>(engine, std::move(*replay)));

  std::signal(SIGINT, RequestQuit);
  std::signal(SIGTERM, RequestQuit);

  if (window) {
    engine.AddSystem(std::make_unique<platform::GlRenderer>(engine, *window));
    // A size chosen outside the game (the environment, a screenshot's offscreen window) stays.
    engine.GetOrAddSystem<platform::Display>().SetWindow(
        window->sdlWindow(), window->sizeFromEnvironment() || window->driver() == "offscreen");
    // Nobody listens to the offscreen driver's runs; they keep the null device and its record.
    if (window->driver() == "offscreen") {
      log->Info("no sound on the offscreen video driver");
    } else if (auto device = platform::SdlMixerAudioDevice::Create(*log)) {
      engine.GetOrAddSystem<platform::AudioSystem>().SetDevice(std::move(device));
    }
  }

  auto& rounds = engine.AddSystem(std::make_unique<tools::RoundWatcher>(engine));
  if (options.autoplay)
    engine.AddSystem(std::make_unique<tools::Autopilot>(engine, tools::Habits{}, options.seed));

  // The boot scene's loader moves on to the arena named, or shows the arena cards.
  if (options.arenaGiven) {
    scenes::RegisterArena(engine, options.arena);
  } else {
    scenes::RegisterArenaCards(engine);
  }
  engine.LoadSceneNow(scenes::kBootScene);

  app::FrameStats stats;
  bool ok = true;
  if (window) {
    ok = RunWindowed(engine, *window, options, dataDir, stats, session, rounds);
  } else {
    RunHeadless(engine, options, stats, session, rounds);
    if (!options.screenshot.empty()) {
      log->Error(fmt::format("no window, so no screenshot for {}", options.screenshot));
      ok = false;
    }
  }
  engine.NotifyApplicationQuit();

  if (session.recorder && !session.recorder->Finish(session.finalHash)) {
    log->Error(fmt::format("the replay file {} could not be written whole", options.record));
    ok = false;
  }
  const bool replayMatches = !session.player || session.player->replay().stateHash == session.finalHash;
  if (!replayMatches) {
    std::fprintf(stderr,
                 "zumbly: the replay of %s ended with state hash %s; the recorded run ended with %s\n",
                 options.replay.c_str(), app::HashText(session.finalHash).c_str(),
                 app::HashText(session.player->replay().stateHash).c_str());
  }

  if (options.reportJson) {
    // The arena actually played: the one named, or the last one chosen on the cards.
    options.arena = scenes::RegisteredArena(engine);
    rounds.Finish();
    std::vector<app::RoundRecord> records;
    for (const tools::RoundResult& r : rounds.rounds()) {
      std::vector<app::BotFallRecord> falls;
      for (const FallTracker::Fall& fall : r.botFalls)
        falls.push_back({fall.time, fall.byPlayer, fall.sinceStrike});
      records.push_back({r.arena.empty() ? std::string(scenes::ArenaName(options.arena)) : r.arena, r.won,
                         r.duration,
                         r.placement ? r.placement
                         : r.won     ? std::optional<int>(1)
                                     : std::nullopt,
                         r.coinsAfter, r.heldCrown, std::move(falls)});
    }
    nlohmann::json report = app::BuildReport(options, engine, records, stats);
    if (session.recorder || session.player) report["state_hash"] = app::HashText(session.finalHash);
    if (session.player) {
      report["recorded_state_hash"] = app::HashText(session.player->replay().stateHash);
      report["replay_matches"] = replayMatches;
    }
    std::cout << report.dump(2) << std::endl;
  }
  return ok && replayMatches ? 0 : 1;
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
  if (parsed.options.balance) return app::RunBalance(parsed.options, argv[0]);
  if (parsed.options.reminders) {
    const std::filesystem::path dataDir = parsed.options.dataDir.empty()
                                              ? platform::DataDirLock::DefaultDataDir()
                                              : std::filesystem::path(parsed.options.dataDir);
    std::fputs(app::ListReminders(dataDir).c_str(), stdout);
    return 0;
  }
  return Run(parsed.options);
}
