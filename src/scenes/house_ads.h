#pragma once
// The ad services every scene may call on (the rewarded-video service, the ad facade and the
// interstitial pacer), made with the other persistent services, and the game's own promotions that
// the house ads of a platform without a network show.

#include <vector>

#include "platform/core/engine.h"
#include "platform/services/ad_platform.h"

namespace scenes {

// Once per run the services and the promotions; a later call (a reload of the boot scene) brings
// copies that give way to the first.
void AddAdServices(platform::Engine& engine);

// Skins and arenas of this game, each with a title, a line and a picture or a colour.
std::vector<platform::HousePromotion> HousePromotions();

}  // namespace scenes
