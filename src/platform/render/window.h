#pragma once
// Window: the game's one SDL window with its OpenGL 3.3 core context (loaded through libepoxy),
// vsynced unless asked otherwise. Made by Create, which answers null and says why when there is no display or no context,
// so that the app can fall back to running headless.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/vector2.h"

struct SDL_Window;

namespace platform {

class Log;

// Whether the scene is drawn multisampled (4x) for smooth edges. Auto is on for a graphics card
// and off on a software renderer, where it costs a large share of every frame.
enum class Multisampling { Auto, On, Off };

struct WindowSettings {
  std::string title = "Zumbly";
  int width = 540;  // window units; portrait like a phone
  int height = 960;
  bool resizable = true;
  bool visible = true;
  bool vsync = true;
  Multisampling multisampling = Multisampling::Auto;
  // SDL falls back to its offscreen driver when no real one opens (a DISPLAY naming no X server):
  // a window nobody can see. Only a run that writes a screenshot wants that.
  bool allowOffscreen = false;
};

class Window {
 public:
  // On failure answers null and puts the reason, one line, in `error`. The environment may
  // override the settings: ZUMBLY_WINDOW_SIZE=WxH, ZUMBLY_VSYNC=on|off, ZUMBLY_MSAA=auto|on|off.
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
  // Samples per pixel the scene is to be drawn with (in a framebuffer of the renderer's own): 0
  // when it is not multisampled.
  int samples() const { return samples_; }
  bool vsync() const { return vsync_; }
  // True when ZUMBLY_WINDOW_SIZE chose the size, which the game then leaves as it is.
  bool sizeFromEnvironment() const { return sizeFromEnvironment_; }

  // Whether a GL_RENDERER string names a renderer that draws on the CPU (Mesa's llvmpipe,
  // softpipe and swrast, Apple's and Microsoft's software renderers).
  static bool SoftwareRenderer(std::string_view glRenderer);
  // Whether a window on `glRenderer` is multisampled under `choice`.
  static bool Multisampled(Multisampling choice, std::string_view glRenderer);
  // "auto", "on" or "off" (any case; "1"/"0" and "true"/"false" for on and off); nothing for
  // anything else.
  static std::optional<Multisampling> ParseMultisampling(std::string_view text);
  // "on"/"off" and their spellings above; nothing for anything else.
  static std::optional<bool> ParseSwitch(std::string_view text);

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  std::string glRenderer_;
  int samples_ = 0;
  bool vsync_ = false;
  bool sizeFromEnvironment_ = false;
};

}  // namespace platform
