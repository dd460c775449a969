#pragma once
// The carousel shop's own pictures: the rarity badges of its items (an owned skin's badge in the
// rarity's colour, turned sunny yellow inside its rim once tapped), the grey badge of a locked
// item, and the locked item's question-mark face.

#include <memory>

#include "platform/ui/sprite.h"
#include "ui/skin_type.h"

namespace platform {
class Engine;
}

namespace content {

std::shared_ptr<platform::Sprite> BuildRarityBadgeSprite(SkinType rarity, bool active, int width = 200,
                                                         int height = 64);
std::shared_ptr<platform::Sprite> BuildLockedBadgeSprite(int width = 200, int height = 64);
std::shared_ptr<platform::Sprite> BuildLockedSkinSprite(int size = 192);

// Shared per engine.
std::shared_ptr<platform::Sprite> RarityBadgeSprite(platform::Engine& engine, SkinType rarity, bool active);
std::shared_ptr<platform::Sprite> LockedBadgeSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> LockedSkinSprite(platform::Engine& engine);

}  // namespace content
