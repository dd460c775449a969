#pragma once
// An arena's pause panel with its settings page, and the quit question, built in code on the
// screen canvas, all hidden, with the PauseMenu that decides what Escape and a lost window focus do.

#include <string>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "scenes/arenas.h"
#include "ui/pause_menu.h"

namespace scenes {

// Whose round the pause follows and what "quit to menu" loads: the scene the arena's own restart
// loads.
struct PauseFlowDef {
  PauseMenu::RoundFlow flow = PauseMenu::RoundFlow::MenuRound;
  int menuScene = kArenaScene;
  // The crown chase has no menu: its reload starts a fresh round, and the button says so.
  std::string quitLabel = "QUIT TO MENU";
};

// Drawn over every other screen under `canvas`: call it after the others are built.
PauseMenu& BuildPausePanels(platform::Engine& engine, platform::Transform& canvas,
                            const PauseFlowDef& def = {});

// The same on a screen canvas of their own, over the arena's HUD and shops (for an arena whose HUD
// has another reference size).
PauseMenu& BuildPauseScreen(platform::Engine& engine, const PauseFlowDef& def);

}  // namespace scenes
