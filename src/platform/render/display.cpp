#include "platform/render/display.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

void Display::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  // A window that refuses stays as it is, and so does what the display reports.
  if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine_.log().Warning(fmt::format("cannot {} full screen ({})", on ? "go" : "leave", SDL_GetError()));
    return;
  }
  fullScreen_ = on;
  // Back in a window: the size the player had, not whatever the screen-sized window reported last.
  if (!on && window_ && !sizeFixed_) {
    SDL_SetWindowSize(window_, static_cast<int>(windowSize_.x), static_cast<int>(windowSize_.y));
  }
}

void Display::SetWindowSize(int width, int height) {
  if (sizeFixed_) return;
  width = std::clamp(width, kMinimumSide, kMaximumSide);
  height = std::clamp(height, kMinimumSide, kMaximumSide);
  windowSize_ = {static_cast<float>(width), static_cast<float>(height)};
  if (window_) SDL_SetWindowSize(window_, width, height);
}

void Display::SetWindow(SDL_Window* window, bool sizeFixed) {
  window_ = window;
  sizeFixed_ = sizeFixed;
  if (!window) return;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0) windowSize_ = {static_cast<float>(w), static_cast<float>(h)};
  fullScreen_ = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Display::WindowResized(int width, int height) {
  // Full screen fills the screen; the window's own size is what it comes back to.
  if (fullScreen_ || width <= 0 || height <= 0) return;
  if (window_) {
    // Some desktops report the screen-sized window once more just after it leaves full screen.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &desktop) == 0 &&
        width == desktop.w && height == desktop.h)
      return;
  }
  windowSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace platform
