/*
 * Maps a word to a shot and brings the scene's pause menu to it.
 */
#include "tools/pause_shot.h"

#include "platform/core/engine.h"
#include "ui/pause_menu.h"

namespace tools {

std::optional<PauseShot> ParsePauseShot(std::string_view text) {
  if (text == "pause") return PauseShot::Pause;
  if (text == "settings") return PauseShot::Settings;
  return std::nullopt;
}

bool ShowPause(platform::Engine& engine, PauseShot shot) {
  PauseMenu* pause = engine.FindObjectOfType<PauseMenu>();
  if (!pause) return false;
  pause->Pause();
  // Pause() may leave the menu unpaused, so its state is read back before settings open.
  if (!pause->paused()) return false;
  if (shot == PauseShot::Settings) pause->OpenSettings();
  return true;
}

}  // namespace tools
