#pragma once
// Window: the game's one SDL window with its OpenGL 3.3 core context (loaded through libepoxy),
// vsynced. Made by Create, which answers null and says why when there is no display or no context,
// so that the app can fall back to running headless.

#include <memory>
#include <string>

#include "platform/math/vector2.h"

struct SDL_Window;

namespace platform {

class Log;

struct WindowSettings {
  std::string title = "Zumbly";
  int width = 540;  // window units; portrait like a phone
  int height = 960;
  bool resizable = true;
  bool visible = true;
  bool vsync = true;
  // SDL falls back to its offscreen driver when no real one opens (a DISPLAY naming no X server):
  // a window nobody can see. Only a run that writes a screenshot wants that.
  bool allowOffscreen = false;
};

class Window {
 public:
  // On failure answers null and puts the reason, one line, in `error`.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, Log& log, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  // Pixels of the framebuffer, which a high-DPI screen makes larger than the window's units.
  Vector2 drawableSize() const;
  Vector2 windowSize() const;
  // Shows the frame just drawn.
  void Present();
  // The SDL video driver in use ("x11", "wayland", "offscreen"...).
  const std::string& driver() const { return driver_; }
  // The GL_RENDERER string, for the log.
  const std::string& glRenderer() const { return glRenderer_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  std::string glRenderer_;
};

}  // namespace platform
