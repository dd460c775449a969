#pragma once
// Display: the window as the game sees it: full screen or not, and the size of the window when it
// is not full screen. The game asks for changes here; the windowed app applies them to its SDL
// window (SetWindow) and reports back the size the player resized it to. Headless there is no
// window, and the display only keeps what was asked.

#include "platform/core/engine_system.h"
#include "platform/math/vector2.h"

struct SDL_Window;

namespace platform {

class Engine;

class Display final : public EngineSystem {
 public:
  // The window sizes asked for are kept within these sides, window units: the UI stays readable
  // above the smallest, and no screen is wider than the largest.
  static constexpr int kMinimumSide = 240;
  static constexpr int kMaximumSide = 8192;

  explicit Display(Engine& engine) : engine_(engine) {}

  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on);
  void ToggleFullScreen() { SetFullScreen(!fullScreen_); }
  // The window's size out of full screen.
  Vector2 windowSize() const { return windowSize_; }
  // Resizes the window (each side brought within kMinimumSide to kMaximumSide), unless the size
  // was fixed from outside (ZUMBLY_WINDOW_SIZE).
  void SetWindowSize(int width, int height);

  // ---- Used by the app ----
  // The window the requests go to, with its size now; null detaches. `sizeFixed` keeps the size
  // that was chosen outside the game.
  void SetWindow(SDL_Window* window, bool sizeFixed);
  // The player resized the window (not full screen): its new size in window units.
  void WindowResized(int width, int height);

 private:
  Engine& engine_;
  SDL_Window* window_ = nullptr;
  bool sizeFixed_ = false;
  bool fullScreen_ = false;
  Vector2 windowSize_{540, 960};
};

}  // namespace platform
