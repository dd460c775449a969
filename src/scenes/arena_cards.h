#pragma once
// The boot scene's arena cards: a card for each arena with its picture, name and what its round
// asks, over the sky; and the small round button each arena's menu or start panel has to come back
// to them.

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/math/vector2.h"
#include "platform/ui/button.h"
#include "scenes/scene_kit.h"

namespace scenes {

// The order of the cards, left to right and top to bottom.
inline constexpr const char* kCardArenas[] = {"classic", "hexagon", "crown", "tiles"};

// The cards' canvas and their ArenaCards; a card's tap registers its arena and loads it.
void BuildArenaCards(platform::Engine& engine);

// A round button, placed in `parent`, that goes back to the arena cards.
platform::Button& BackToCardsButton(platform::Transform& parent, const RectDef& place);

}  // namespace scenes
