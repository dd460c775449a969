#pragma once
// Input: the keyboard and gamepad as the game sees them during a frame. The device layer reports
// changes whenever they happen (SetKey, SetGamepadStick...); the frame's view is taken at the input
// phase, so "pressed this frame" and "released this frame" hold for exactly one frame, even for a
// key that went down and up again between two frames.

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/core/engine_system.h"
#include "platform/math/vector2.h"

namespace platform {

class Engine;

enum class KeyCode : int {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count  // not a key: the number of keys
};

enum class GamepadButton : int {
  A,
  B,
  X,
  Y,
  Start,
  Back,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count  // not a button: the number of buttons
};

// The frame's view of the keyboard and gamepad, as the game reads it: what a recording keeps of a
// frame and what a replay puts back.
struct InputFrame {
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::Count);
  std::bitset<kKeys> keysHeld, keysDown, keysUp;
  std::bitset<kButtons> buttonsHeld, buttonsDown, buttonsUp;
  Vector2 stick;
  bool operator==(const InputFrame&) const = default;
};

class Input final : public EngineSystem {
 public:
  explicit Input(Engine& engine);
  int order() const override { return static_cast<int>(SystemOrder::Input); }
  // Phase 4: takes the frame's view of the devices.
  void ReadInput() override;

  // ---- Fed by the device layer ----
  void SetKey(KeyCode key, bool down);
  void SetGamepadButton(GamepadButton button, bool down);
  // Raw stick position; anything longer than 1 is shortened to 1.
  void SetGamepadStick(float x, float y);
  // Lets go of every key and button and centres the stick (the window lost focus: no key sticks).
  void ReleaseAll();

  // ---- The frame's view as a whole (recordings and replays) ----
  InputFrame frame() const;
  // Replaces this frame's view, whatever the devices said; the devices' next changes count from
  // the next input phase on.
  void ReplaceFrame(const InputFrame& frame);

  // ---- Read by the game, as of this frame's input phase ----
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool GetButton(GamepadButton button) const;
  bool GetButtonDown(GamepadButton button) const;
  bool GetButtonUp(GamepadButton button) const;
  Vector2 gamepadLeftStick() const { return stick_; }
  // W A S D and the arrows as a direction: each axis -1, 0 or 1, opposite keys cancel, and a
  // diagonal is normalised so that it is no faster than a straight line.
  Vector2 KeyboardDirection() const;

  // The mouse cursor the game wants: the windowed app's SdlInput shows or hides it to match;
  // headless the wish is only kept.
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

 private:
  // One key or button: the device's state now, the edges seen since the last frame, and the
  // frame's view.
  struct Switch {
    bool raw = false;
    bool wentDown = false;
    bool wentUp = false;
    bool held = false;
    bool down = false;
    bool up = false;
  };
  static void Set(Switch& s, bool down);
  static void Latch(Switch& s);
  // The slot of a key or button; none (and a log line) for a value outside the enum.
  std::optional<std::size_t> KeyIndex(KeyCode key, std::string_view caller) const;
  std::optional<std::size_t> ButtonIndex(GamepadButton button, std::string_view caller) const;

  Engine& engine_;
  std::array<Switch, static_cast<std::size_t>(KeyCode::Count)> keys_{};
  std::array<Switch, static_cast<std::size_t>(GamepadButton::Count)> buttons_{};
  Vector2 rawStick_;
  Vector2 stick_;
  bool cursorVisible_ = true;
};

}  // namespace platform
