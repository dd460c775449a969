#include "scenery/game_debugger.h"

using namespace platform;

Ref<GameDebugger> GameDebugger::instance;

// The first debugger stays published while it lives: a copy that a reloaded scene brings along
// with a persistent overlay is about to be destroyed.
void GameDebugger::Awake() {
  if (!instance) instance = this;
}

void GameDebugger::DisplayLog(std::string_view log) {
  logText += log;
  logText += '\n';
  if (debuggerText) debuggerText->text = logText;
}
