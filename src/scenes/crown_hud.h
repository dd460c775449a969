#pragma once
// The screen of the crown chase on the 1080 x 1920 portrait canvas: the floating joystick over the
// whole screen, the round clock at the top, and the win and lose panels with their restart button
// (CrownResult), hidden until the round has a result.

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class CrownResult;

namespace scenes {

// The round's length, seconds: long enough for the crown to change hands several times and for a
// player who lost it to win it back, short enough that holding on at the end is the round.
inline constexpr float kCrownRoundSeconds = 60;

struct CrownHud {
  platform::GameObject* winPanel = nullptr;
  platform::GameObject* losePanel = nullptr;
  platform::Text* timerText = nullptr;
  CrownResult* result = nullptr;
};
CrownHud BuildCrownHud(platform::Engine& engine);

}  // namespace scenes
