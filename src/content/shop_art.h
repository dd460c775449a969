#pragma once
// Pictures of the grid skin shop: the rarity badge an item wears in its corner, a pill in the
// rarity's colour with one, two or three stars, so that the rarer looks stand out at a glance.

#include <memory>

#include "platform/ui/sprite.h"
#include "ui/skin_type.h"

namespace platform {
class Engine;
}

namespace content {

// `width` x `height` pixels, twice as wide as high by default.
std::shared_ptr<platform::Sprite> BuildRarityBadgeSprite(SkinType rarity, int width = 160, int height = 72);
// One per engine and rarity.
std::shared_ptr<platform::Sprite> RarityBadgeSprite(platform::Engine& engine, SkinType rarity);

}  // namespace content
