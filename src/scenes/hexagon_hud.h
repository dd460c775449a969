#pragma once
// The round HUD of the sinking-floor arena on a phone-portrait canvas (540 x 960 reference): the
// start panel (START, the skins, daily reward, names and single-colour buttons, the player's name
// and the rank ladder), the "3, 2, 1, GO!" countdown, the bots-left counter, the floating
// joystick, the death and win panels with the placement, the coin balance and the hidden
// session-ad offer, every field of UIManager and Rank wired.

#include "platform/core/engine.h"
#include "platform/math/vector2.h"

class UIManager;
class Rank;

namespace scenes {

// The HUD's reference canvas.
inline constexpr platform::Vector2 kHudReference{540.0f, 960.0f};
// From the start button to the round's start: "3" shows 0.5 s in, "GO!" at 3.5 s.
inline constexpr float kCountdownSeconds = 3.5f;

struct HexagonHud {
  UIManager* manager = nullptr;
  Rank* rank = nullptr;
};
HexagonHud BuildHexagonHud(platform::Engine& engine);

}  // namespace scenes
