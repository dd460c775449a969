#pragma once
// The interface pictures: trophies for each rank tier, page dots, the red badge, the coin icon,
// button backgrounds, the white panel, the joystick and the menu icons, drawn with anti-aliased edges. Build*
// paint a fresh sprite; the Engine& forms share one per engine through the ContentCache, each a copy
// of pixels painted once per process.

#include <cstddef>
#include <memory>
#include <string_view>

#include "core/constants.h"
#include "ui/skin_type.h"
#include "platform/ui/sprite.h"

namespace platform {
class Engine;
}

namespace content {

enum class ButtonStyle { Primary, Secondary };

inline constexpr int kIconSize = 128;

// Square sprites `size` pixels on a side.
std::shared_ptr<platform::Sprite> BuildTrophySprite(Constants::Ranks tier, int size = 256);
std::shared_ptr<platform::Sprite> BuildDotSprite(bool filled, int size = 48);
std::shared_ptr<platform::Sprite> BuildBadgeSprite(int size = 64);
std::shared_ptr<platform::Sprite> BuildCoinIconSprite(int size = 96);
std::shared_ptr<platform::Sprite> BuildBotIconSprite(int size = 96);
std::shared_ptr<platform::Sprite> BuildJoystickBaseSprite(int size = 320);
std::shared_ptr<platform::Sprite> BuildJoystickKnobSprite(int size = 140);
// A rounded button face over a darker bottom edge; nine-slice borders keep corners and edge whole.
std::shared_ptr<platform::Sprite> BuildButtonSprite(ButtonStyle style, int width = 360, int height = 140);
// White at 92 % with a 28 px corner radius, sliced so that it stretches to any panel.
std::shared_ptr<platform::Sprite> BuildPanelSprite(int width = 128, int height = 128);

// Menu icons: white pictograms with a soft dark edge, made to sit on a 140 x 140 secondary button
// or alone.
std::shared_ptr<platform::Sprite> BuildSoundOnIconSprite(int size = kIconSize);
std::shared_ptr<platform::Sprite> BuildSoundOffIconSprite(int size = kIconSize);
std::shared_ptr<platform::Sprite> BuildNamesOnIconSprite(int size = kIconSize);
std::shared_ptr<platform::Sprite> BuildNamesOffIconSprite(int size = kIconSize);
std::shared_ptr<platform::Sprite> BuildSkinsIconSprite(int size = kIconSize);
std::shared_ptr<platform::Sprite> BuildDailyRewardIconSprite(int size = kIconSize);
// For the offer to watch a video and triple the coins.
std::shared_ptr<platform::Sprite> BuildVideoIconSprite(int size = kIconSize);

inline constexpr int kButtonCornerRadius = 36;
inline constexpr int kButtonEdgeHeight = 12;
inline constexpr int kPanelCornerRadius = 28;

// Each picture is painted once per process and every engine gets its own sprite of those pixels.
std::shared_ptr<platform::Sprite> TrophySprite(platform::Engine& engine, Constants::Ranks tier);
std::shared_ptr<platform::Sprite> DotSprite(platform::Engine& engine, bool filled);
std::shared_ptr<platform::Sprite> BadgeSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> CoinIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> BotIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> JoystickBaseSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> JoystickKnobSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> ButtonSprite(platform::Engine& engine, ButtonStyle style);
std::shared_ptr<platform::Sprite> PanelSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> SoundOnIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> SoundOffIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> NamesOnIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> NamesOffIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> SkinsIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> DailyRewardIconSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> VideoIconSprite(platform::Engine& engine);

// The round 180 x 180 buttons of the menu: a secondary button face with a menu icon drawn over its
// middle, above the darker bottom edge. A drained face is grey, for a toggle that is off.
enum class RoundFace { Lit, Drained };
std::shared_ptr<platform::Sprite> RoundIconButtonSprite(platform::Engine& engine, std::string_view name,
                                                        const std::shared_ptr<platform::Sprite>& icon,
                                                        RoundFace face = RoundFace::Lit);

// The daily reward calendar: a pile of coins, a new look of a rarity (a bean in the rarity's
// colour, one to three sparkles), a day's card, pale or golden on the day on offer, and the tick
// on a claimed day.
std::shared_ptr<platform::Sprite> BuildCoinPileSprite(int size = 256);
std::shared_ptr<platform::Sprite> BuildSkinPrizeSprite(SkinType rarity, int size = 256);
std::shared_ptr<platform::Sprite> BuildDayCellSprite(bool selected, int width = 128, int height = 128);
std::shared_ptr<platform::Sprite> BuildClaimedMarkSprite(int size = 96);
std::shared_ptr<platform::Sprite> CoinPileSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> ClaimedMarkSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> SkinPrizeSprite(platform::Engine& engine, SkinType rarity);
std::shared_ptr<platform::Sprite> DayCellSprite(platform::Engine& engine, bool selected);

// The reward buttons' shine: a slanted stripe of translucent white, a broad band and a thin one
// beside it, on a clear picture taller than it is wide. The rate prompt's gold star.
std::shared_ptr<platform::Sprite> BuildShineSprite(int width = 96, int height = 160);
std::shared_ptr<platform::Sprite> BuildRateStarSprite(int size = 128);
std::shared_ptr<platform::Sprite> ShineSprite(platform::Engine& engine);
std::shared_ptr<platform::Sprite> RateStarSprite(platform::Engine& engine);

// The arena cards' pictures: a small scene of each arena ("classic", "hexagon", "crown", "tiles";
// any other name gets the classic island) over the sky, wider than tall, with rounded corners. The
// back-to-the-cards icon: four small cards in a grid, made to sit on a round menu button.
inline constexpr int kArenaPictureWidth = 480;
inline constexpr int kArenaPictureHeight = 320;
std::shared_ptr<platform::Sprite> BuildArenaPictureSprite(std::string_view arena, int width = kArenaPictureWidth,
                                                          int height = kArenaPictureHeight);
std::shared_ptr<platform::Sprite> BuildArenaCardsIconSprite(int size = kIconSize);
std::shared_ptr<platform::Sprite> ArenaPictureSprite(platform::Engine& engine, std::string_view arena);
std::shared_ptr<platform::Sprite> ArenaCardsIconSprite(platform::Engine& engine);
// How many pictures this process has painted for the engines' sprites.
std::size_t SpritesPainted();

}  // namespace content
