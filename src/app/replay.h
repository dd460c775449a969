#pragma once
// Recorded replays: `--record FILE` keeps a run's start and the player's input of every frame,
// `--replay FILE` plays them back and ends with the same state hash.
//
// What is recorded is the input as it reaches the game in the input phase: the frame's view of the
// keyboard and gamepad (Input), the joystick axes forced on the UI system (the autopilot's stick),
// the pointer events the UI system delivers (mouse and fingers, in window pixels) and the buttons
// pressed through UiSystem::Click. A run played through SDL and one played by the autopilot are
// recorded alike, and a replay feeds the same things in at the same place, ignoring live input.
//
// The file is JSON lines (UTF-8, one object per line):
//
//   {"replay":"zumbly","format":1,"version":"0.1.0","arena":"classic","seed":3,
//    "start_utc":"2026-12-25T17:12:10Z","settings":{"PLAYER_CASH":150,"Rank":1},"rules":"<hex>"}
//   {"dt":0.016666666666666666,"screen":[1080,1920],"j":[0.70710677,-0.70710677]}
//   {"keys":["W"],"down":["W"]}
//   ...
//   {"end":true,"frames":360,"state_hash":"<16 hex digits>"}
//   {"checksum":"<16 hex digits>"}
//
// The first line is the start: the build's version, the arena, "cards": true when the run began on
// the arena cards (its input then starts with the card chosen), the seed, the UTC time the run's
// clock starts at (it then advances by the frames' times), every stored setting at the start, and
// the rules' fingerprint (RulesFingerprint): a build whose fingerprint differs plays other rules
// and refuses the replay. Then one line per frame, in order, each field left out when empty:
//   dt      the frame time in seconds; left out when it equals the previous frame's
//   pause   true / false: the window lost or regained focus (the application pause) before the frame
//   screen  [w, h]: the window size in pixels, when it differs from the previous frame's
//   keys, down, up        keys held, pressed and released this frame, by name (KeyName)
//   pad, pad_down, pad_up gamepad buttons likewise (ButtonName)
//   stick   [x, y]: the gamepad's left stick
//   j       [h, v]: the joystick axes forced this frame
//   ptr     [[phase, id, x, y], ...]: pointer events, phase "down" / "move" / "up", id 0 the mouse
//           and 1 up fingers, x and y window pixels from the bottom left
//   click   ["path", ...]: buttons pressed, each the path of names from the scene's root object,
//           "Name#2" for the third object of that name among its siblings
// The run's final state hash follows, then a checksum: FNV-1a 64 of every byte before the checksum
// line. It finds damage, truncation and hand edits; it is no signature.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/math/vector2.h"
#include "platform/store/settings_store.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"

namespace platform {
class Button;
}

namespace app {

inline constexpr int kReplayFormat = 1;

struct ReplayStart {
  std::string version = ZUMBLY_VERSION;
  scenes::Arena arena = scenes::Arena::Classic;
  // The run began on the arena cards (no --arena), so its input starts with the card chosen.
  bool cards = false;
  std::uint64_t seed = 1;
  std::int64_t startUtcSeconds = 0;
  std::vector<platform::StoredEntry> settings;
  std::uint64_t rules = 0;
};

struct ReplayFrame {
  double dt = 0;
  std::optional<bool> pause;
  std::optional<platform::Vector2> screen;
  platform::InputFrame input;
  std::optional<platform::Vector2> joystick;
  std::vector<platform::PointerInput> pointers;
  std::vector<std::string> clicks;
};

struct Replay {
  ReplayStart start;
  std::vector<ReplayFrame> frames;
  std::uint64_t stateHash = 0;
};

// The key's and button's names in the file ("W", "Space", "UpArrow"...); empty for none.
std::string_view KeyName(platform::KeyCode key);
std::string_view ButtonName(platform::GamepadButton button);

std::string HashText(std::uint64_t hash);

// Reads a replay file whole. On failure `error` is one line naming the file and what is wrong.
struct ReplayRead {
  std::optional<Replay> replay;
  std::string error;
};
ReplayRead ReadReplay(const std::filesystem::path& path);

// An in-memory store holding these settings: where a replay (and its fingerprint) starts.
std::unique_ptr<platform::SettingsStore> StoreWith(const std::vector<platform::StoredEntry>& settings);

// The rules' fingerprint for this start: a headless engine of its own, seeded, with the start's
// settings and clock, loads the arena and an autopilot that never slips plays 8 s of it; the state
// hashes after the load and after that play, mixed with the version.
// Make it before the run's engine, which game code's helpers must find as the current one.
std::uint64_t RulesFingerprint(const ReplayStart& start);

// Where in the scene a button is, as the file names it; and back (null when nothing is there).
std::string ObjectPath(const platform::Engine& engine, const platform::GameObject& object);
platform::Button* FindButton(const platform::Engine& engine, const std::string& path);

// Writes the run to a file as it goes. The app tells it of each frame before stepping; it takes the
// frame's input in the input phase, after the autopilot and before the UI delivers.
class ReplayRecorder final : public platform::EngineSystem {
 public:
  // Opens the file and writes the start; `error` says why not when it answers null.
  static std::unique_ptr<ReplayRecorder> Create(platform::Engine& engine, const std::filesystem::path& path,
                                                const ReplayStart& start, std::string* error);

  int order() const override { return static_cast<int>(platform::SystemOrder::Input) + 20; }
  void ReadInput() override;

  // Before each step: the frame's time and the pause notice given to the engine just before, if any.
  void BeginFrame(double dt, std::optional<bool> pause = std::nullopt);
  // After the last frame: the final state hash and the checksum. False when the file could not be
  // written whole.
  bool Finish(std::uint64_t stateHash);

 private:
  ReplayRecorder(platform::Engine& engine, std::ofstream file);
  void Write(const std::string& line);
  void Flush();

  platform::Engine& engine_;
  std::ofstream file_;
  std::uint64_t checksum_;
  std::optional<ReplayFrame> current_;
  std::optional<double> lastDt_;
  std::optional<platform::Vector2> lastScreen_;
  std::int64_t frames_ = 0;
  bool finished_ = false;
};

// Plays a replay's frames: the app asks for each frame's time, the player puts the frame's input
// in place in the input phase where the autopilot would run, over whatever the devices said.
class ReplayPlayer final : public platform::EngineSystem {
 public:
  ReplayPlayer(platform::Engine& engine, Replay replay);
  int order() const override { return static_cast<int>(platform::SystemOrder::Input) + 10; }
  void ReadInput() override;

  // Moves to the next frame, gives the UI the recorded window size and the engine the recorded
  // pause notice, and answers the frame's time; nothing once every frame has been played. Call it
  // after the window's events of the frame, before stepping.
  std::optional<double> BeginFrame();
  bool done() const { return next_ >= replay_.frames.size(); }
  const Replay& replay() const { return replay_; }

 private:
  platform::Engine& engine_;
  Replay replay_;
  std::size_t next_ = 0;
  const ReplayFrame* current_ = nullptr;
  std::optional<platform::Vector2> screen_;
};

}  // namespace app
