#pragma once
// The screens of the menu-driven round, built in code on a screen canvas: the start menu and the
// win and lose panels, every field of their components wired. The result panels start hidden.

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

class CountdownLabel;
class Menu;
class Win;
class Loose;

namespace scenes {

// The overlay canvas the screens go on, laid out on the 1080 x 1920 portrait reference.
platform::Canvas& BuildScreenCanvas(platform::Engine& engine);

struct MenuOptions {
  bool withDebugMoney = false;  // the "+500" coins button (never in the game)
};
// A floating joystick whose touch area is the whole of `canvas`: the stick appears where the thumb
// goes down. Sizes are reference pixels.
struct JoystickLook {
  const char* name = "Joystick";
  float baseSize = 300;
  float knobSize = 130;
  float handleRange = 110;
};
platform::RectTransform& BuildFloatingJoystick(platform::Engine& engine, platform::Transform& canvas,
                                               const JoystickLook& look = {});
// The joystick's touch area over the whole of `canvas`, under everything built after it, and the
// big countdown label of the round's start (hidden until it counts).
CountdownLabel& BuildJoystickAndCountdown(platform::Engine& engine, platform::Transform& canvas);
// The start menu under `canvas`.
Menu& BuildMenu(platform::Engine& engine, platform::Transform& canvas, const MenuOptions& options = {});
Win& BuildWinPanel(platform::Engine& engine, platform::Transform& canvas);
Loose& BuildLosePanel(platform::Engine& engine, platform::Transform& canvas);

}  // namespace scenes
