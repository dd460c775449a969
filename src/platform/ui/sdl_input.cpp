/*
 * Turns SDL events into calls on Input and UiSystem. PumpEvents drains SDL's queue and HandleEvent
 * sorts by type: keys and controllers set raw state in Input, mouse and fingers become queued
 * pointers in UiSystem, and typed text goes to the focused input field. Pump before
 * Input::ReadInput, or the changes wait for the following frame. The stored window and drawable
 * sizes scale the pointer positions, so they have to follow each resize.
 */
#include "platform/ui/sdl_input.h"

#include "platform/render/display.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// Serves both for translating button events and for letting go of everything when a controller is
// removed, so an entry added here takes part in both. Buttons not listed are ignored.
constexpr std::array<std::pair<SDL_GameControllerButton, GamepadButton>, 10> kButtons{{
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
}};

// Keeps zero out of windowSize_, which FromWindow and HandleWindow divide by. NaN already fails
// the > tests; infinity needs isfinite.
bool Positive(Vector2 size) {
  return size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y);
}

// Drops the last UTF-8 code point, never half of one.
void EraseLastCodePoint(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  // The loop has removed the continuation bytes, so this takes the leading byte: for "é" one byte
  // goes there and one here.
  if (!text.empty()) text.pop_back();
}
}  // namespace

SdlInput::SdlInput(Engine& engine)
    : engine_(engine), input_(engine.GetOrAddSystem<Input>()), ui_(engine.GetOrAddSystem<UiSystem>()) {
  // Equal sizes make the pixel ratio 1 until a window is attached or SetWindowSize is called.
  windowSize_ = drawableSize_ = ui_.screenSize();
  controllersAvailable_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllersAvailable_) {
    engine_.log().Warning(
        fmt::format("Input: game controllers are unavailable ({}); keyboard, mouse and touch still work",
                    SDL_GetError()));
  }
}

SdlInput::~SdlInput() {
  // Controllers are closed while their subsystem is still running; the subsystem is quit only if
  // the constructor managed to start it, as SDL counts starts against quits.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  if (controllersAvailable_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::SetWindowSize(Vector2 windowSize, Vector2 drawableSize) {
  if (!Positive(windowSize) || !Positive(drawableSize)) {
    engine_.log().Error(
        fmt::format("SdlInput::SetWindowSize: window {} x {}, drawable {} x {} is not a size; kept",
                    windowSize.x, windowSize.y, drawableSize.x, drawableSize.y));
    return;
  }
  windowSize_ = windowSize;
  drawableSize_ = drawableSize;
  // The UI is laid out in drawable pixels, not in window units, which differ on high-density
  // displays.
  ui_.SetScreenSize(drawableSize);
}

void SdlInput::AttachWindow(SDL_Window* window) {
  // Stored before the null check, so passing null detaches the window; size events then fall back
  // on the last known pixel ratio.
  window_ = window;
  if (!window) return;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  // A window without a GL context reports no drawable: its pixels are its own units then.
  if (dw <= 0 || dh <= 0) {
    dw = w;
    dh = h;
  }
  SetWindowSize({static_cast<float>(w), static_cast<float>(h)},
                {static_cast<float>(dw), static_cast<float>(dh)});
}

SdlPumpResult SdlInput::PumpEvents() {
  ApplyCursor();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  SdlPumpResult result;
  result.quit = quit_;
  result.paused = paused();
  // Compared with what the last pump reported, so a pause that begins and ends within one pump is
  // not reported as a change.
  result.pauseChanged = result.paused != reportedPaused_;
  reportedPaused_ = result.paused;
  return result;
}

void SdlInput::ApplyCursor() {
  const bool visible = input_.cursorVisible();
  // cursorShown_ is empty until SDL has accepted a first setting, so the first call gets through.
  // A failed call leaves it as it was, and the next pump tries again.
  if (cursorShown_ && *cursorShown_ == visible) return;
  if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0) return;
  cursorShown_ = visible;
}

void SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      minimised_ = true;
      // Key-ups may never arrive once the app is in the background. The second of the two events
      // releases again without effect, since Input ignores a state it already has.
      input_.ReleaseAll();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      HandleMouseMotion(event.motion);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event.tfinger);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      ControllerAdded(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerRemoved(event.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      ControllerAxis(event.caxis);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      ControllerButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- keyboard and text

std::optional<KeyCode> SdlInput::KeyFor(SDL_Scancode scancode) {
  // Scancodes are key positions: W A S D stay under the left hand on any layout.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
  // SDL orders its digits 1 to 9 and then 0, while KeyCode starts with Alpha0, so 0 needs its own
  // case below. SDL_SCANCODE_3 lies 2 after SDL_SCANCODE_1 and gives Alpha3. The range mappings
  // rely on letters, digits and function keys standing in unbroken order in KeyCode; an entry
  // inserted among them would shift the keys after it.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1));
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
  switch (scancode) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    default:
      return std::nullopt;
  }
}

// A key press can serve the focused field and Input at once: Backspace erases and is also recorded
// as a key, while a Return that ends an edit stops at the field.
void SdlInput::HandleKey(const SDL_KeyboardEvent& key, bool down) {
  const std::optional<KeyCode> code = KeyFor(key.keysym.scancode);
  // Editing keys act on repeats too: holding Backspace keeps erasing.
  if (down && code) {
    if (InputField* field = ui_.focusedInputField()) {
      if (*code == KeyCode::Backspace) {
        std::string text = field->text();
        EraseLastCodePoint(text);
        field->SetText(text);
      } else if (*code == KeyCode::Return) {
        // This Enter is spent on the field: the UI system must not see it and press a button too.
        field->DeactivateInputField();
        // The key-up that follows still reaches SetKey, but for a press that began here Input
        // already has the key as up and records no edge.
        return;
      }
    }
  }
  // Input would ignore a repeat while it has the key as down, but after ReleaseAll a repeat from a
  // key still held would count as a fresh press.
  if (key.repeat || !code) return;
  input_.SetKey(*code, down);
}

void SdlInput::HandleText(const char* text) {
  InputField* field = ui_.focusedInputField();
  if (!field) return;
  // SetText cuts the result to the field's character limit.
  field->SetText(field->text() + text);
}

// ---------------------------------------------------------------- mouse and fingers

Vector2 SdlInput::FromWindow(int x, int y) const {
  // Mouse events come in window units: with a window 800 wide and a drawable 1600 wide, x 100
  // becomes pixel 200. FromTopDown then turns y to point up.
  const Vector2 scale{drawableSize_.x / windowSize_.x, drawableSize_.y / windowSize_.y};
  return ui_.FromTopDown({static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y});
}

void SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
  // Fingers arrive as finger events; SDL's mouse copies of them would press a second time.
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
  // A release whose press was never queued is dropped, so the UI gets no Up without a Down from
  // the mouse.
  if (!down && !mouseDown_) return;
  mouseDown_ = down;
  // The mouse is pointer 0; fingers are numbered from 1, so the two cannot collide.
  ui_.QueuePointer({down ? PointerPhase::Down : PointerPhase::Up, 0, FromWindow(button.x, button.y)});
}

void SdlInput::HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
  // Hovering does nothing in the UI; only a held button's moves are worth queueing.
  if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
  ui_.QueuePointer({PointerPhase::Move, 0, FromWindow(motion.x, motion.y)});
}

// Gives a finger the smallest free id: with 1 and 2 down, lifting 1 frees it for the next finger.
// The key includes the touch device, so equal finger ids on two devices stay apart. Only a finger
// going down may allocate; otherwise an unknown finger gets -1 and its event is dropped.
int SdlInput::PointerFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
  const auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  fingers_[key] = id;
  return id;
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger) {
  const bool down = finger.type == SDL_FINGERDOWN;
  const int id = PointerFor(finger.touchId, finger.fingerId, down);
  if (id < 0) return;
  // Finger positions are 0-1 across the window, which spans the whole drawable.
  const Vector2 position = ui_.FromTopDown({std::clamp(finger.x, 0.0f, 1.0f) * drawableSize_.x,
                                            std::clamp(finger.y, 0.0f, 1.0f) * drawableSize_.y});
  PointerPhase phase = PointerPhase::Move;
  if (down) {
    phase = PointerPhase::Down;
  } else if (finger.type == SDL_FINGERUP) {
    phase = PointerPhase::Up;
    // The id was looked up above, so the Up still carries it even though it is now free for
    // another finger.
    fingers_.erase({finger.touchId, finger.fingerId});
  }
  ui_.QueuePointer({phase, id, position});
}

// ---------------------------------------------------------------- window

void SdlInput::SetFocused(bool focused) {
  focused_ = focused;
  // The key-up of a key held while focus leaves goes to another window: nothing may stick.
  if (!focused) input_.ReleaseAll();
}

void SdlInput::HandleWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocused(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      engine_.GetOrAddSystem<Display>().WindowResized(window.data1, window.data2);
      if (window_) {
        // Reads both sizes afresh, because the pixel ratio can change along with the size, for
        // instance on a move to another display.
        AttachWindow(window_);
      } else if (window.data1 > 0 && window.data2 > 0) {
        const Vector2 size{static_cast<float>(window.data1), static_cast<float>(window.data2)};
        // With no window to ask, the old pixel ratio is kept: at 1600 pixels for 800 units, a new
        // width of 1000 gives 2000 pixels.
        SetWindowSize(size, size * Vector2{drawableSize_.x / windowSize_.x, drawableSize_.y / windowSize_.y});
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- game controllers

Vector2 SdlInput::StickFromAxes(std::int16_t x, std::int16_t y) {
  // SDL's axes run -32768..32767 with y down.
  const auto unit = [](std::int16_t v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); };
  // The minus turns SDL's downward y into up. The lower bound in unit is needed because -32768 /
  // 32767 falls just below -1.
  const Vector2 raw{unit(x), -unit(y)};
  const float length = raw.magnitude();
  // The dead zone applies to the length, not to each axis, so a stick pushed almost straight keeps
  // its slight sideways part.
  if (length <= kStickDeadZone) return Vector2::zero();
  // Rescaled so that the output grows from 0 at the dead zone's edge instead of jumping. With a
  // dead zone of 0.2, for example, a length of 0.6 gives 0.4 / 0.8 = 0.5. A corner position such
  // as (1, 1), about 1.41 long, is capped at 1.
  const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
  return raw * (scaled / length);
}

void SdlInput::ControllerAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    engine_.log().Warning(fmt::format(
        "Input: a game controller was plugged in but would not open ({}); it is ignored", SDL_GetError()));
    return;
  }
  // The added event carries a device index, but the removed, axis and button events carry the
  // instance id, so the maps are keyed by the latter. It is read from the opened controller.
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL may announce a controller that is already open; each open needs its own close.
  if (controllers_.contains(instance)) {
    SDL_GameControllerClose(controller);
    return;
  }
  controllers_[instance] = controller;
  // SDL returns null for a controller without a known name, which must not reach the formatter.
  const char* name = SDL_GameControllerName(controller);
  engine_.log().Info(fmt::format("Input: game controller \"{}\" connected", name ? name : "unnamed"));
}

void SdlInput::ControllerRemoved(SDL_JoystickID instance) {
  auto it = controllers_.find(instance);
  // A controller that failed to open still sends its removal; it has no entry here and nothing to
  // release.
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
  sticks_.erase(instance);
  // A pad pulled out mid-steer would otherwise keep the player running.
  input_.SetGamepadStick(0, 0);
  // Input does not record which controller pressed a button, so the whole set is let go.
  for (const auto& [sdlButton, button] : kButtons) input_.SetGamepadButton(button, false);
}

void SdlInput::ControllerAxis(const SDL_ControllerAxisEvent& axis) {
  if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  // Each event brings one axis, so the other is remembered per controller. The first event creates
  // the pair with both axes at 0.
  auto& stick = sticks_[axis.which];
  (axis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.first : stick.second) = axis.value;
  const Vector2 value = StickFromAxes(stick.first, stick.second);
  input_.SetGamepadStick(value.x, value.y);
}

void SdlInput::ControllerButton(const SDL_ControllerButtonEvent& button, bool down) {
  for (const auto& [sdlButton, mapped] : kButtons) {
    if (button.button == sdlButton) input_.SetGamepadButton(mapped, down);
  }
}

}  // namespace platform
