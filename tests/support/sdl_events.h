#pragma once
// Events for tests that drive the game through SDL's own queue, as a player's keys, pad and window
// do: SDL's video on the dummy driver, and the events a test pushes.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/math/vector2.h"
#include "platform/testing/harness.h"
#include "platform/ui/sdl_input.h"

namespace testing_support {

// Starts SDL's video on the dummy driver with an empty queue; false, with SDL's reason, when it
// will not start (the test then skips).
inline bool StartDummyVideo(std::string* why) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return true;
}

inline void PushEvent(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

inline SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  return e;
}

inline SDL_Event PadButtonEvent(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// A left-button press or release at a point in the window's top-down units.
inline SDL_Event MouseButtonEvent(bool down, platform::Vector2 at) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  return e;
}

// The mouse moved to a point in the window's top-down units, with the left button held.
inline SDL_Event MouseMotionEvent(platform::Vector2 at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<int>(at.x);
  e.motion.y = static_cast<int>(at.y);
  return e;
}

// A fixture whose scene hears SDL's queue: its SetUp starts SDL (or skips), builds `harness` and
// calls AttachInput once the scene is loaded; TearDown closes them in order.
template <class Base = ::testing::Test>
class SdlDriven : public Base {
 protected:
  // Call first in SetUp, and return when the test IsSkipped() after it.
  void StartSdl() {
    std::string why;
    if (!StartDummyVideo(&why)) GTEST_SKIP() << "SDL's dummy video driver would not start: " << why;
  }
  // The input reader of the loaded scene; events pushed before it are dropped.
  void AttachInput() {
    devices = std::make_unique<platform::SdlInput>(harness->Engine());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    devices.reset();
    harness.reset();
    SDL_Quit();
  }
  void Push(SDL_Event event) { PushEvent(event); }

  std::unique_ptr<platform::testing::Harness> harness;
  std::unique_ptr<platform::SdlInput> devices;
};

}  // namespace testing_support
