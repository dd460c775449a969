#pragma once
// The interface pictures: trophies for each rank tier, page dots, the red badge, the coin icon,
// button backgrounds, the white panel, the joystick and the menu icons, drawn with anti-aliased edges. Build*
// make a fresh sprite; the Engine& forms share one per engine through the ContentCache.

#include <memory>

#include "platform/ui/sprite.h"

namespace platform {
class Engine;
}

namespace platform::generated {

enum class RankTier { Bronze, Silver, Gold, Platinum, Diamond, Challenger };
enum class ButtonStyle { Primary, Secondary };

inline constexpr int kIconSize = 128;

// Square sprites `size` pixels on a side.
std::shared_ptr<Sprite> BuildTrophySprite(RankTier tier, int size = 256);
std::shared_ptr<Sprite> BuildDotSprite(bool filled, int size = 48);
std::shared_ptr<Sprite> BuildBadgeSprite(int size = 64);
std::shared_ptr<Sprite> BuildCoinIconSprite(int size = 96);
std::shared_ptr<Sprite> BuildJoystickBaseSprite(int size = 320);
std::shared_ptr<Sprite> BuildJoystickKnobSprite(int size = 140);
// A rounded button face over a darker bottom edge; nine-slice borders keep corners and edge whole.
std::shared_ptr<Sprite> BuildButtonSprite(ButtonStyle style, int width = 360, int height = 140);
// White at 92 % with a 28 px corner radius, sliced so that it stretches to any panel.
std::shared_ptr<Sprite> BuildPanelSprite(int width = 128, int height = 128);

// Menu icons: white pictograms with a soft dark edge, made to sit on a 140 x 140 secondary button
// or alone.
std::shared_ptr<Sprite> BuildSoundOnIconSprite(int size = kIconSize);
std::shared_ptr<Sprite> BuildSoundOffIconSprite(int size = kIconSize);
std::shared_ptr<Sprite> BuildNamesOnIconSprite(int size = kIconSize);
std::shared_ptr<Sprite> BuildNamesOffIconSprite(int size = kIconSize);
std::shared_ptr<Sprite> BuildSkinsIconSprite(int size = kIconSize);
std::shared_ptr<Sprite> BuildDailyRewardIconSprite(int size = kIconSize);
// For the offer to watch a video and triple the coins.
std::shared_ptr<Sprite> BuildVideoIconSprite(int size = kIconSize);

inline constexpr int kButtonCornerRadius = 36;
inline constexpr int kButtonEdgeHeight = 12;
inline constexpr int kPanelCornerRadius = 28;

std::shared_ptr<Sprite> TrophySprite(Engine& engine, RankTier tier);
std::shared_ptr<Sprite> DotSprite(Engine& engine, bool filled);
std::shared_ptr<Sprite> BadgeSprite(Engine& engine);
std::shared_ptr<Sprite> CoinIconSprite(Engine& engine);
std::shared_ptr<Sprite> JoystickBaseSprite(Engine& engine);
std::shared_ptr<Sprite> JoystickKnobSprite(Engine& engine);
std::shared_ptr<Sprite> ButtonSprite(Engine& engine, ButtonStyle style);
std::shared_ptr<Sprite> PanelSprite(Engine& engine);
std::shared_ptr<Sprite> SoundOnIconSprite(Engine& engine);
std::shared_ptr<Sprite> SoundOffIconSprite(Engine& engine);
std::shared_ptr<Sprite> NamesOnIconSprite(Engine& engine);
std::shared_ptr<Sprite> NamesOffIconSprite(Engine& engine);
std::shared_ptr<Sprite> SkinsIconSprite(Engine& engine);
std::shared_ptr<Sprite> DailyRewardIconSprite(Engine& engine);
std::shared_ptr<Sprite> VideoIconSprite(Engine& engine);

}  // namespace platform::generated
