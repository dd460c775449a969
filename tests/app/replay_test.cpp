// Recorded replays: a recorded run plays back to the same state hash, through the real binary and
// from SDL's own event queue, and files that are damaged, cut short or from other rules are refused.

#include <cstdlib>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/replay.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "support/game_process.h"
#include "support/sdl_events.h"
#include "ui/menu.h"

namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;
using platform::Vector2;

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(ZUMBLY_TEST_TMP) / "replay" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

testing_support::GameRun RunGame(const std::vector<std::string>& args, const fs::path& scratch) {
  return testing_support::RunGameIn(ZUMBLY_BINARY, args, scratch);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The file's checksum line made anew over its other lines, as a build that wrote them would.
std::string Resealed(std::vector<std::string> lines) {
  lines.pop_back();
  std::uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : Joined(lines)) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  lines.push_back(fmt::format("{{\"checksum\":\"{:016x}\"}}", h));
  return Joined(lines);
}

// One recorded autopilot round of the classic arena, made once for every test of the program.
class RecordedRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path dir = FreshDir("recorded");
    file_ = dir / "round.jsonl";
    recording_ =
        RunGame({"--headless", "--arena", "classic", "--autoplay", "--seconds", "6", "--seed", "3",
                 "--data-dir", (dir / "data").string(), "--record", file_.string(), "--report", "json"},
                dir);
  }
  static std::string Recorded() { return testing_support::ReadAll(file_); }
  testing_support::GameRun Replay(const fs::path& file, const std::string& name) {
    const fs::path dir = FreshDir(name);
    return RunGame(
        {"--headless", "--replay", file.string(), "--data-dir", (dir / "data").string(), "--report", "json"},
        dir);
  }

  static inline fs::path file_;
  static inline testing_support::GameRun recording_;
};

TEST_F(RecordedRun, PlaysBackHeadlessToTheRecordedStateHash) {
  ASSERT_EQ(recording_.exitCode, 0) << recording_.err;
  const nlohmann::json recorded = nlohmann::json::parse(recording_.out);
  const std::string text = Recorded();
  // The autopilot pressed start and steered: the round was played, not only the menu shown.
  EXPECT_NE(text.find("\"click\":[\"Screen Canvas/Menu/Menu panel/Start\"]"), std::string::npos);
  EXPECT_NE(text.find("\"j\":["), std::string::npos);
  ASSERT_EQ(Lines(text).size(), 360u + 3u);  // the start, a line per frame, the end, the checksum

  const testing_support::GameRun replay = Replay(file_, "replayed");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const nlohmann::json report = nlohmann::json::parse(replay.out);
  EXPECT_EQ(report["state_hash"], recorded["state_hash"]);
  EXPECT_EQ(report["recorded_state_hash"], recorded["state_hash"]);
  EXPECT_EQ(report["replay_matches"], true);
  EXPECT_EQ(report["frames"], 360);
  EXPECT_EQ(report["arena"], "classic");
  EXPECT_EQ(report["seed"], 3);
}

// Drawing frames must not change how the game plays: a run recorded in the window (the offscreen
// driver, as a window nobody watches) replays headless to its hash. The crown chase's puffs, which
// start from an animation event, once began a frame earlier in the window than without it; and a
// small window's size, which the settings remember, once stayed at the default in the replay.
TEST(RecordedWindowRun, ReplaysHeadlessToTheRecordedStateHash) {
  const fs::path dir = FreshDir("windowed");
  const fs::path file = dir / "round.jsonl";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ZUMBLY_WINDOW_SIZE", "270x480", 1);
  // Mesa's driver, unloaded at exit, shows as leaked to a sanitizer build; the rendered smoke run is
  // the one that checks a window's run for leaks, with the driver loaded up front.
  const char* asanBefore = std::getenv("ASAN_OPTIONS");
  const std::string asanKept = asanBefore ? asanBefore : "";
  setenv("ASAN_OPTIONS", (asanKept.empty() ? "detect_leaks=0" : asanKept + ":detect_leaks=0").c_str(), 1);
  const testing_support::GameRun recording =
      RunGame({"--arena", "crown", "--autoplay", "--frames", "240", "--seed", "3", "--screenshot",
               (dir / "last.png").string(), "--data-dir", (dir / "data").string(), "--record", file.string(),
               "--report", "json"},
              dir);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("ZUMBLY_WINDOW_SIZE");
  if (asanBefore) {
    setenv("ASAN_OPTIONS", asanKept.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
  ASSERT_EQ(recording.exitCode, 0) << recording.err;
  const nlohmann::json recorded = nlohmann::json::parse(recording.out);

  const fs::path replayDir = FreshDir("windowed-replayed");
  const testing_support::GameRun replay = RunGame(
      {"--headless", "--replay", file.string(), "--data-dir", (replayDir / "data").string(), "--report", "json"},
      replayDir);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const nlohmann::json report = nlohmann::json::parse(replay.out);
  EXPECT_EQ(report["state_hash"], recorded["state_hash"]);
  EXPECT_EQ(report["replay_matches"], true);
}

TEST_F(RecordedRun, AReplayThatGoesAnotherWaySaysSoAndFails) {
  ASSERT_EQ(recording_.exitCode, 0) << recording_.err;
  // The stick turned round for the whole round, under a checksum made anew.
  std::vector<std::string> lines = Lines(Recorded());
  for (std::string& line : lines) {
    if (const std::size_t at = line.find("\"j\":["); at != std::string::npos) {
      line = line.substr(0, at) + "\"j\":[0,-1]}";
    }
  }
  const fs::path edited = FreshDir("other-way") / "round.jsonl";
  std::ofstream(edited) << Resealed(lines);

  const testing_support::GameRun replay = Replay(edited, "other-way-replayed");
  EXPECT_EQ(replay.exitCode, 1);
  const nlohmann::json report = nlohmann::json::parse(replay.out);
  EXPECT_EQ(report["replay_matches"], false);
  EXPECT_NE(report["state_hash"], report["recorded_state_hash"]);
  EXPECT_NE(replay.err.find("ended with state hash"), std::string::npos) << replay.err;
}

TEST_F(RecordedRun, DamagedShortOrForeignFilesAreRefusedInOneLine) {
  ASSERT_EQ(recording_.exitCode, 0) << recording_.err;
  struct Case {
    const char* name;
    std::function<std::string(std::vector<std::string>)> edit;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a digit of one frame changed",
       [](std::vector<std::string> lines) {
         for (std::string& line : lines) {
           const std::size_t at = line.find("\"j\":[");
           if (at == std::string::npos) continue;
           const std::size_t digit = line.find_first_of("123456789", at);
           line[digit] = line[digit] == '1' ? '2' : '1';
           break;
         }
         return Joined(lines);
       },
       "checksum does not match"},
      {"cut short",
       [](std::vector<std::string> lines) {
         lines.resize(lines.size() / 2);
         return Joined(lines);
       },
       "does not end with its checksum line"},
      {"recorded with other rules",
       [](std::vector<std::string> lines) {
         nlohmann::ordered_json head = nlohmann::ordered_json::parse(lines[0]);
         head["rules"] = "0123456789abcdef";
         lines[0] = head.dump();
         return Resealed(lines);
       },
       "recorded with different game rules"},
      {"recorded by another version",
       [](std::vector<std::string> lines) {
         nlohmann::ordered_json head = nlohmann::ordered_json::parse(lines[0]);
         head["version"] = "0.0.1";
         lines[0] = head.dump();
         return Resealed(lines);
       },
       "recorded by zumbly 0.0.1"},
      {"frames missing under a good checksum",
       [](std::vector<std::string> lines) {
         lines.erase(lines.begin() + 5);
         return Resealed(lines);
       },
       "says it has 360 frames but holds 359"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshDir("refused");
    const fs::path file = dir / "round.jsonl";
    std::ofstream(file) << c.edit(Lines(Recorded()));
    const testing_support::GameRun replay = Replay(file, "refused-run");
    EXPECT_EQ(replay.exitCode, 2);
    EXPECT_EQ(replay.out, "");
    EXPECT_EQ(std::count(replay.err.begin(), replay.err.end(), '\n'), 1) << replay.err;
    EXPECT_NE(replay.err.find(c.says), std::string::npos) << replay.err;
  }
}

// ---------------------------------------------------------------- input from SDL's queue

class SdlReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing_support::StartDummyVideo(&why))
      GTEST_SKIP() << "SDL's dummy video driver would not start: " << why;
  }
  void TearDown() override { SDL_Quit(); }

  static constexpr int kFrames = 60 * 6;

  // The classic arena from boot, each frame as the app runs it: `push` puts the frame's events in
  // SDL's queue, the input reader pumps them, the recorder or the player takes its turn, the engine
  // steps. Answers the final state hash.
  static std::uint64_t Play(const std::function<void(int frame, platform::Engine&)>& push,
                            const fs::path* record, std::optional<app::Replay> replay) {
    platform::testing::Harness harness({.seed = 7});
    platform::Engine& engine = harness.Engine();
    scenes::RegisterArena(engine, scenes::Arena::Classic);
    harness.LoadScene(scenes::kBootScene);
    platform::SdlInput devices(engine);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    app::ReplayRecorder* recorder = nullptr;
    app::ReplayPlayer* player = nullptr;
    if (record) {
      std::string error;
      app::ReplayStart start;
      start.seed = 7;
      auto made = app::ReplayRecorder::Create(engine, *record, start, &error);
      EXPECT_TRUE(made) << error;
      if (!made) return 0;
      recorder = &engine.AddSystem(std::move(made));
    }
    if (replay) player = &engine.AddSystem(std::make_unique<app::ReplayPlayer>(engine, std::move(*replay)));
    for (int frame = 0; frame < kFrames; ++frame) {
      push(frame, engine);
      const platform::SdlPumpResult pumped = devices.PumpEvents();
      std::optional<bool> pause;
      if (pumped.pauseChanged && !player) {
        engine.NotifyApplicationPause(pumped.paused);
        pause = pumped.paused;
      }
      double dt = harness.frameTime();
      if (player) dt = player->BeginFrame().value_or(dt);
      if (recorder) recorder->BeginFrame(dt, pause);
      harness.SetFrameTime(dt);
      harness.Step();
    }
    const std::uint64_t hash = harness.StateHash();
    if (recorder) {
      EXPECT_TRUE(recorder->Finish(hash));
    }
    return hash;
  }
};

// A window-sized point (top-down) of the screen the harness lays out.
Vector2 TopDown(platform::Engine& engine, Vector2 bottomUp) {
  return engine.GetOrAddSystem<platform::UiSystem>().ToTopDown(bottomUp);
}

SDL_Event MouseMotion(Vector2 at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(at.x);
  e.motion.y = static_cast<int>(at.y);
  e.motion.state = SDL_BUTTON_LMASK;
  return e;
}

TEST_F(SdlReplay, KeysMouseAndFocusFromTheQueueReplayTheSameWhateverLiveInputSays) {
  // A player's round: start clicked with the mouse, W and D held, a drag on the joystick, the
  // window losing and regaining focus in the middle of it.
  const auto player = [](int frame, platform::Engine& engine) {
    using testing_support::PushEvent;
    if (frame == 40) {
      Menu* menu = engine.FindObjectOfType<Menu>();
      ASSERT_TRUE(menu && menu->startButton);
      const Vector2 at =
          TopDown(engine, menu->startButton->GetComponent<platform::RectTransform>()->screenRect().center());
      PushEvent(testing_support::MouseButtonEvent(true, at));
      PushEvent(testing_support::MouseButtonEvent(false, at));
    }
    if (frame == 250) {
      PushEvent(testing_support::KeyEvent(SDL_SCANCODE_W, true));
      PushEvent(testing_support::KeyEvent(SDL_SCANCODE_D, true));
    }
    if (frame == 280) PushEvent(testing_support::KeyEvent(SDL_SCANCODE_W, false));
    if (frame == 290) PushEvent(testing_support::KeyEvent(SDL_SCANCODE_D, false));
    if (frame == 295) PushEvent(testing_support::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    if (frame == 300) PushEvent(testing_support::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    if (frame == 305) PushEvent(testing_support::MouseButtonEvent(true, {540, 1400}));
    if (frame > 305 && frame < 340)
      PushEvent(MouseMotion({540.0f - 8.0f * static_cast<float>(frame - 305), 1400}));
    if (frame == 340) PushEvent(testing_support::MouseButtonEvent(false, {260, 1400}));
  };
  // What a person does at the keyboard while the replay plays: none of it may count.
  const auto meddler = [](int frame, platform::Engine&) {
    if (frame == 10) testing_support::PushEvent(testing_support::KeyEvent(SDL_SCANCODE_S, true));
    if (frame == 100) testing_support::PushEvent(testing_support::MouseButtonEvent(true, {900, 1700}));
    if (frame > 100 && frame % 3 == 0)
      testing_support::PushEvent(MouseMotion({900, 1700.0f - static_cast<float>(frame)}));
    if (frame == 200) testing_support::PushEvent(testing_support::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  };

  const fs::path file = FreshDir("sdl") / "played.jsonl";
  const std::uint64_t recorded = Play(player, &file, std::nullopt);
  const app::ReplayRead read = app::ReadReplay(file);
  ASSERT_TRUE(read.replay) << read.error;
  ASSERT_EQ(read.replay->frames.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(read.replay->stateHash, recorded);
  const std::string text = testing_support::ReadAll(file);
  for (const char* field :
       {"\"keys\":[\"D\",\"W\"]", "\"pause\":true", "\"pause\":false", "[\"down\",0,", "[\"move\",0,"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field;
  }

  // The input made a difference: the same frames untouched end elsewhere.
  EXPECT_NE(Play([](int, platform::Engine&) {}, nullptr, std::nullopt), recorded);
  EXPECT_EQ(Play(meddler, nullptr, read.replay), recorded);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
