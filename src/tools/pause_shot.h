#pragma once
// Pauses the running round with its panel up, or its settings page, so that a screenshot run can
// show them (ZUMBLY_SHOW_PAUSE=pause|settings).

#include <optional>
#include <string_view>

namespace platform {
class Engine;
}

namespace tools {

enum class PauseShot { Pause, Settings };

// "pause" or "settings"; nothing for anything else.
std::optional<PauseShot> ParsePauseShot(std::string_view text);
// False when the scene has no pause or no round to pause.
bool ShowPause(platform::Engine& engine, PauseShot shot);

}  // namespace tools
