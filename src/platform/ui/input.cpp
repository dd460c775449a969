/*
 * Keeps two sides of every key, button and the stick: a raw side that the setters change at any
 * moment, and a frame side that the getters read. ReadInput copies raw to frame and clears the
 * collected edges, so a change reported after it shows up at the next call. frame() and
 * ReplaceFrame read and overwrite the frame side only. Values outside the enums are stopped by
 * KeyIndex and ButtonIndex before they can index the arrays.
 */
#include "platform/ui/input.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace platform {

Input::Input(Engine& engine) : engine_(engine) {}

// Edges pile up until the next Latch. A key that goes down and up in between ends with raw false
// but both edges set, so that frame shows down and up without held. A repeated report of the same
// state adds no edge.
void Input::Set(Switch& s, bool down) {
  if (s.raw == down) return;
  s.raw = down;
  if (down) {
    s.wentDown = true;
  } else {
    s.wentUp = true;
  }
}

void Input::Latch(Switch& s) {
  s.held = s.raw;
  s.down = s.wentDown;
  s.up = s.wentUp;
  // Clearing the edges limits them to one frame; raw stays, so a key kept down remains held
  // without new reports.
  s.wentDown = false;
  s.wentUp = false;
}

void Input::ReadInput() {
  for (Switch& s : keys_) Latch(s);
  for (Switch& s : buttons_) Latch(s);
  stick_ = rawStick_;
}

InputFrame Input::frame() const {
  InputFrame f;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    f.keysHeld[i] = keys_[i].held;
    f.keysDown[i] = keys_[i].down;
    f.keysUp[i] = keys_[i].up;
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    f.buttonsHeld[i] = buttons_[i].held;
    f.buttonsDown[i] = buttons_[i].down;
    f.buttonsUp[i] = buttons_[i].up;
  }
  f.stick = stick_;
  return f;
}

// Raw states and pending edges are left alone, so the next ReadInput overwrites all of this; call
// it after ReadInput to change the current frame.
void Input::ReplaceFrame(const InputFrame& f) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    keys_[i].held = f.keysHeld[i];
    keys_[i].down = f.keysDown[i];
    keys_[i].up = f.keysUp[i];
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i].held = f.buttonsHeld[i];
    buttons_[i].down = f.buttonsDown[i];
    buttons_[i].up = f.buttonsUp[i];
  }
  stick_ = Vector2::ClampMagnitude(f.stick, 1.0f);
}

std::optional<std::size_t> Input::KeyIndex(KeyCode key, std::string_view caller) const {
  const int index = static_cast<int>(key);
  if (index < 0 || index >= static_cast<int>(KeyCode::Count)) {
    engine_.log().Error(fmt::format("Input::{}: {} is not a key; ignored", caller, index));
    return std::nullopt;
  }
  return static_cast<std::size_t>(index);
}

std::optional<std::size_t> Input::ButtonIndex(GamepadButton button, std::string_view caller) const {
  const int index = static_cast<int>(button);
  if (index < 0 || index >= static_cast<int>(GamepadButton::Count)) {
    engine_.log().Error(fmt::format("Input::{}: {} is not a gamepad button; ignored", caller, index));
    return std::nullopt;
  }
  return static_cast<std::size_t>(index);
}

void Input::SetKey(KeyCode key, bool down) {
  if (auto i = KeyIndex(key, "SetKey")) Set(keys_[*i], down);
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
  if (auto i = ButtonIndex(button, "SetGamepadButton")) Set(buttons_[*i], down);
}

void Input::SetGamepadStick(float x, float y) {
  // Tested before the clamp, because no direction can be scaled out of an infinite or NaN length.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    engine_.log().Error("Input::SetGamepadStick: the stick position is not a finite number; centred instead");
    rawStick_ = Vector2::zero();
    return;
  }
  rawStick_ = Vector2::ClampMagnitude({x, y}, 1.0f);
}

void Input::ReleaseAll() {
  // Going through Set gives each key that was down its up edge in the next frame; keys already up
  // get none.
  for (Switch& s : keys_) Set(s, false);
  for (Switch& s : buttons_) Set(s, false);
  rawStick_ = Vector2::zero();
}

bool Input::GetKey(KeyCode key) const {
  auto i = KeyIndex(key, "GetKey");
  return i && keys_[*i].held;
}
bool Input::GetKeyDown(KeyCode key) const {
  auto i = KeyIndex(key, "GetKeyDown");
  return i && keys_[*i].down;
}
bool Input::GetKeyUp(KeyCode key) const {
  auto i = KeyIndex(key, "GetKeyUp");
  return i && keys_[*i].up;
}
bool Input::GetButton(GamepadButton button) const {
  auto i = ButtonIndex(button, "GetButton");
  return i && buttons_[*i].held;
}
bool Input::GetButtonDown(GamepadButton button) const {
  auto i = ButtonIndex(button, "GetButtonDown");
  return i && buttons_[*i].down;
}
bool Input::GetButtonUp(GamepadButton button) const {
  auto i = ButtonIndex(button, "GetButtonUp");
  return i && buttons_[*i].up;
}

// D and RightArrow together still count as 1, and A with D gives 0. D with W gives (1, 1),
// normalised to about (0.71, 0.71).
Vector2 Input::KeyboardDirection() const {
  auto held = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
  const float x = (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
                  (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
  const float y = (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) -
                  (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
  return Vector2{x, y}.normalized();
}

}  // namespace platform
