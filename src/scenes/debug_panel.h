#pragma once
// The debug overlay every scene has: a panel with a restart button and the on-screen log, shown
// and hidden with F1.

#include "platform/core/engine.h"

namespace scenes {

void BuildDebugOverlay(platform::Engine& engine);

}  // namespace scenes
