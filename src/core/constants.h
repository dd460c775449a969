#pragma once
// Stored-setting key names and the enumerations several subsystems share.

#include <string_view>

class Constants {
 public:
  static constexpr std::string_view cashString = "PLAYER_CASH";
  static constexpr std::string_view gameSession = "GAME_SESSION";

  // The player's rank tier.
  enum class Ranks { Bronze = 0, Silver = 1, Gold = 2, Platinum = 3, Diamond = 4, Challenger = 5 };
  static constexpr std::string_view RankName(Ranks rank) {
    constexpr std::string_view kNames[] = {"Bronze", "Silver", "Gold", "Platinum", "Diamond", "Challenger"};
    const int at = static_cast<int>(rank);
    return at >= 0 && at < 6 ? kNames[at] : kNames[0];
  }
  // Which model family a skin applies to.
  enum class CharacterPacks { HyperCasual = 0, Stickman = 1 };
  // What a pick-up does (the component of the same name applies it).
  enum class PowerUps { Shrink = 0, Expand = 1, ShootFront = 2, Shoot4Direction = 3 };
  // Colour themes of the hexagon floors, stored as an integer.
  enum class Presets { LAVA = 0, SLIME = 1, WATER = 2, WATER_DARK = 3, HEX_GROUND = 4 };
};
