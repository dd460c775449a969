/*
 * Hands the game's own promotions to the ad platform and creates one object for each of the three
 * ad services. A promotion carries a function for its picture, so the picture is made when that
 * function is called, with the engine it is given.
 */
#include "scenes/house_ads.h"

#include "content/palette.h"
#include "content/skin_art.h"
#include "content/sprite_art.h"
#include "core/constants.h"
#include "services/advertisement_manager.h"
#include "services/interstitials_manager.h"
#include "services/max_manager.h"

using namespace platform;

namespace scenes {

namespace palette = content::palette;

std::vector<HousePromotion> HousePromotions() {
  // Captures the look number by value, so the returned function still works after HousePromotions
  // has ended.
  const auto skin = [](int look) {
    return [look](Engine& engine) { return content::SkinPicture(engine, look); };
  };
  // The stick-figure promotion shows whichever look is last: with 20 looks that is index 19, so
  // appending a look changes its picture.
  const int lastLook = static_cast<int>(content::SkinLooks().size()) - 1;
  return {
      {.title = "NEW LOOKS!",
       .line = "Spin the shop for a zombie, a pirate and more",
       .background = palette::Purple,
       .picture = skin(content::kZombieLook)},
      {.title = "CROWN CHASE",
       .line = "Grab the crown and hold it till the clock runs out",
       .background = palette::Orange,
       .picture = [](Engine& engine) { return content::TrophySprite(engine, Constants::Ranks::Gold); }},
      {.title = "STICK FIGURES",
       .line = "Four stick-figure looks are waiting in the shop",
       .background = palette::Pink,
       .picture = skin(lastLook)},
      {.title = "HEXAGON DROP",
       .line = "Tiles sink under your feet: be the last one standing",
       .background = palette::Teal,
       .picture = [](Engine& engine) { return content::BotIconSprite(engine); }},
      {.title = "DAILY COINS",
       .line = "Come back every day for coins and new looks",
       .background = palette::SecondaryBlue,
       .picture = [](Engine& engine) { return content::CoinPileSprite(engine); }},
  };
}

void AddAdServices(Engine& engine) {
  // The first run of the boot scene: the platform gets the game's promotions once.
  if (!MaxManager::Instance) engine.ads().SetHousePromotions(HousePromotions());
  // MaxManager has to be created after the test above, which takes a missing instance as the sign
  // of the first run.
  engine.CreateGameObject("AdvertisementManager").AddComponent<AdvertisementManager>();
  engine.CreateGameObject("MaxManager").AddComponent<MaxManager>().sdkKey = ZUMBLY_AD_SDK_KEY;
  engine.CreateGameObject("InterstitialsManager").AddComponent<InterstitialsManager>();
}

}  // namespace scenes
