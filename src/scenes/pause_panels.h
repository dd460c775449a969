#pragma once
// The round scene's pause panel and quit question, built in code on the screen canvas, both hidden,
// with the PauseMenu that decides what Escape and a lost window focus do.

#include "platform/core/engine.h"
#include "platform/core/transform.h"

class PauseMenu;

namespace scenes {

// Drawn over every other screen under `canvas`: call it after the others are built.
PauseMenu& BuildPausePanels(platform::Engine& engine, platform::Transform& canvas);

}  // namespace scenes
