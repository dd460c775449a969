#include "platform/render/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/core/log.h"

namespace platform {

namespace {

// SDL keeps a D-Bus connection from its first subsystem to SDL_Quit; once nothing of SDL is in use
// any more, it is let go, so that a run that falls back to no window holds nothing of it.
void ReleaseSdlIfUnused() {
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

bool Window::SoftwareRenderer(std::string_view glRenderer) {
  // "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (swrast), "Apple Software
  // Renderer", "D3D12 (Microsoft Basic Render Driver)"; a card driven through LLVM (radeonsi's
  // "AMD Radeon ... LLVM 15.0.6") is hardware.
  const std::string name = Lower(glRenderer);
  constexpr std::array<std::string_view, 6> kSoftware = {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                                         "software renderer", "basic render driver"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

bool Window::Multisampled(Multisampling choice, std::string_view glRenderer) {
  switch (choice) {
    case Multisampling::On:
      return true;
    case Multisampling::Off:
      return false;
    case Multisampling::Auto:
      break;
  }
  return !SoftwareRenderer(glRenderer);
}

std::optional<Multisampling> Window::ParseMultisampling(std::string_view text) {
  if (Lower(text) == "auto") return Multisampling::Auto;
  if (const std::optional<bool> on = ParseSwitch(text)) return *on ? Multisampling::On : Multisampling::Off;
  return std::nullopt;
}

std::optional<bool> Window::ParseSwitch(std::string_view text) {
  const std::string word = Lower(text);
  if (word == "on" || word == "1" || word == "true") return true;
  if (word == "off" || word == "0" || word == "false") return false;
  return std::nullopt;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, Log& log, std::string* error) {
  auto fail = [&](std::string reason) -> std::unique_ptr<Window> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  // Left to itself, SDL tries every driver it has and ends on the offscreen one when none of the
  // others opens (a DISPLAY naming no X server): a window nobody sees. So it is offered only the
  // drivers the environment names, and the offscreen one only when that is wanted. A driver chosen
  // by hand (SDL_VIDEODRIVER) is left as it is.
  std::string named;
  if (!std::getenv("SDL_VIDEODRIVER")) {
    std::string drivers;
    for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
      const char* value = std::getenv(variable);
      if (!value || !*value) continue;
      drivers += drivers.empty() ? driver : fmt::format(",{}", driver);
      named += fmt::format("{}{}={}", named.empty() ? "" : " or ", variable, value);
    }
    if (settings.allowOffscreen) drivers += drivers.empty() ? "offscreen" : ",offscreen";
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string reason = named.empty() ? fmt::format("no video driver opens ({})", SDL_GetError())
                                       : fmt::format("no display opens at {} ({})", named, SDL_GetError());
    ReleaseSdlIfUnused();
    return fail(std::move(reason));
  }
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !settings.allowOffscreen && driver && std::string_view(driver) == "offscreen") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ReleaseSdlIfUnused();
    return fail("only the offscreen video driver opens, which shows nothing");
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // ZUMBLY_WINDOW_SIZE=WxH opens the window at another size, to try the game in a landscape or a
  // larger window without resizing it by hand; anything else keeps the settings' size.
  bool sizeFromEnvironment = false;
  int width = settings.width;
  int height = settings.height;
  if (const char* size = std::getenv("ZUMBLY_WINDOW_SIZE")) {
    int w = 0;
    int h = 0;
    char end = 0;
    if (std::sscanf(size, "%dx%d%c", &w, &h, &end) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
      width = w;
      height = h;
      sizeFromEnvironment = true;
    } else {
      log.Warning(fmt::format("ZUMBLY_WINDOW_SIZE '{}' is not WxH (64 to 8192 each); using {}x{}", size, width,
                              height));
    }
  }

  Multisampling multisampling = settings.multisampling;
  if (const char* text = std::getenv("ZUMBLY_MSAA")) {
    if (const auto parsed = ParseMultisampling(text)) {
      multisampling = *parsed;
    } else {
      log.Warning(fmt::format("ZUMBLY_MSAA '{}' is not auto, on or off; using the window's setting", text));
    }
  }
  bool vsync = settings.vsync;
  if (const char* text = std::getenv("ZUMBLY_VSYNC")) {
    if (const auto parsed = ParseSwitch(text)) {
      vsync = *parsed;
    } else {
      log.Warning(fmt::format("ZUMBLY_VSYNC '{}' is not on or off; using the window's setting", text));
    }
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  std::unique_ptr<Window> window(new Window());
  window->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  window->sizeFromEnvironment_ = sizeFromEnvironment;
  // The window's own framebuffer is never multisampled: which renderer the context runs on is known
  // only once it exists, so the renderer multisamples in a framebuffer of its own when asked.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, flags);
  if (!window->window_) {
    return fail(fmt::format("cannot open a window on the {} video driver ({})", window->driver_, SDL_GetError()));
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    return fail(fmt::format("no OpenGL 3.3 core context on the {} video driver ({})", window->driver_, SDL_GetError()));
  }
  if (epoxy_gl_version() < 33) {
    return fail(fmt::format("the OpenGL context is version {}, older than 3.3", epoxy_gl_version()));
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  window->glRenderer_ = renderer ? renderer : "";
  window->samples_ = Multisampled(multisampling, window->glRenderer_) ? 4 : 0;
  // Without vsync the loop runs as fast as frames can be drawn; a driver that refuses it still works.
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
    log.Info(fmt::format("no swap interval {} on the {} video driver ({})", vsync ? 1 : 0, window->driver_,
                         SDL_GetError()));
  } else {
    window->vsync_ = vsync;
  }
  return window;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ReleaseSdlIfUnused();
}

Vector2 Window::drawableSize() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Window::windowSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
