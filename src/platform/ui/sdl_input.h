#pragma once
// SdlInput: turns SDL's events (keys, mouse, fingers, game controllers, typed text, window state)
// into the engine's Input and UiSystem models. The app pumps it once a frame before stepping.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include <SDL2/SDL.h>

#include "platform/math/vector2.h"
#include "platform/ui/input.h"

namespace platform {

class Engine;
class UiSystem;

// What one pump of the event queue saw.
struct SdlPumpResult {
  bool quit = false;          // the app was asked to quit or the window to close
  bool pauseChanged = false;  // `paused` differs from before the pump
  bool paused = false;        // minimised, in the background or without focus
};

class SdlInput {
 public:
  // A stick deflection shorter than this (0-1 of full) reads as centred: worn sticks rest off zero.
  static constexpr float kStickDeadZone = 0.15f;

  explicit SdlInput(Engine& engine);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Mouse positions arrive in window units and the UI counts drawable pixels; on a high-DPI
  // screen the two differ. Also tells the UI system the drawable size.
  void SetWindowSize(Vector2 windowSize, Vector2 drawableSize);
  // Reads both sizes from the window now and again whenever it is resized; null detaches.
  void AttachWindow(SDL_Window* window);

  // Shows or hides the mouse cursor as the game last asked (Input::SetCursorVisible), then polls
  // SDL's queue, handing every event to HandleEvent.
  SdlPumpResult PumpEvents();
  // The cursor as the game asks for it; SDL is told only of changes.
  void ApplyCursor();
  void HandleEvent(const SDL_Event& event);
  bool paused() const { return minimised_ || !focused_; }

  // A controller's raw left-stick axes as the game's stick: y up, the dead zone cut out and the
  // rest rescaled so that motion starts smoothly just past it.
  static Vector2 StickFromAxes(std::int16_t x, std::int16_t y);
  static std::optional<KeyCode> KeyFor(SDL_Scancode scancode);

 private:
  void HandleKey(const SDL_KeyboardEvent& key, bool down);
  void HandleText(const char* text);
  void HandleMouseButton(const SDL_MouseButtonEvent& button, bool down);
  void HandleMouseMotion(const SDL_MouseMotionEvent& motion);
  void HandleFinger(const SDL_TouchFingerEvent& finger);
  void HandleWindow(const SDL_WindowEvent& window);
  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(SDL_JoystickID instance);
  void ControllerAxis(const SDL_ControllerAxisEvent& axis);
  void ControllerButton(const SDL_ControllerButtonEvent& button, bool down);
  void SetFocused(bool focused);
  // Window units, counted from the top, to the UI's bottom-up drawable pixels.
  Vector2 FromWindow(int x, int y) const;
  int PointerFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate);

  Engine& engine_;
  Input& input_;
  UiSystem& ui_;
  bool controllersAvailable_ = false;
  SDL_Window* window_ = nullptr;
  Vector2 windowSize_;
  Vector2 drawableSize_;
  bool mouseDown_ = false;
  // Fingers get pointer ids from 1 up, the lowest free one first; 0 is the mouse.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::map<SDL_JoystickID, std::pair<std::int16_t, std::int16_t>> sticks_;
  bool focused_ = true;
  bool minimised_ = false;
  bool quit_ = false;
  bool reportedPaused_ = false;
  std::optional<bool> cursorShown_;  // what SDL was last told; nothing before the first pump
};

}  // namespace platform
