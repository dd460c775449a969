#pragma once
// The rate prompt's two modal cards on a canvas of their own, above the menu and the shops: "do you
// like the game?" and, after a yes, rate now, later or never. Both start hidden; the Rate component
// decides when the first one shows.

#include "platform/core/engine.h"

class Rate;

namespace scenes {

Rate& BuildRatePrompt(platform::Engine& engine);

}  // namespace scenes
