/*
 * Turns 0xRRGGBB numbers into colours and mixes them towards white or black. Both functions are
 * constexpr, so other files can build their own compile-time colours from them. The channels stay
 * plain fractions of 255; nothing here converts them out of sRGB.
 */
#pragma once
// The game's colours, as the art direction gives them in sRGB, so every generator paints from one
// list and a change of shade happens in one place.

#include <cstdint>

#include "platform/math/color.h"

namespace content::palette {

// Each channel is shifted down, masked to 8 bits and divided by 255: 0xFF9F1C gives 1, 159/255
// (about 0.62) and 28/255 (about 0.11). Bits above the low 24 are dropped, so alpha comes only
// from the second argument.
constexpr platform::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
// Towards white (amount > 0) or black (amount < 0), alpha kept.
constexpr platform::Color Shade(platform::Color c, float amount) {
  // The sign picks the target and the size is the share of the way there, so keep amount within -1
  // to 1. Zero leaves the colour as it is; -0.15 takes a channel of 0.8 to 0.68.
  const platform::Color target = amount >= 0 ? platform::Color::white() : platform::Color::black();
  const float t = amount >= 0 ? amount : -amount;
  return {platform::Mathf::Lerp(c.r, target.r, t), platform::Mathf::Lerp(c.g, target.g, t), platform::Mathf::Lerp(c.b, target.b, t), c.a};
}

inline constexpr platform::Color SkyTop = Hex(0x4FA3FF);
inline constexpr platform::Color SkyHorizon = Hex(0xBDE3FF);
inline constexpr platform::Color Grass = Hex(0x7ED957);
inline constexpr platform::Color Rock = Hex(0xC7925B);
inline constexpr platform::Color PlayerBlue = Hex(0x2D7FF9);
inline constexpr platform::Color Pink = Hex(0xFF5FA2);
inline constexpr platform::Color Orange = Hex(0xFF9F1C);
inline constexpr platform::Color Purple = Hex(0x9B5DE5);
inline constexpr platform::Color Teal = Hex(0x00BBA7);
inline constexpr platform::Color Yellow = Hex(0xFFD23F);
inline constexpr platform::Color Lava = Hex(0xFF5E2B);
inline constexpr platform::Color Slime = Hex(0x7AE582);
inline constexpr platform::Color Water = Hex(0x3FA9F5);
inline constexpr platform::Color DarkWater = Hex(0x1F4E79);
inline constexpr platform::Color PanelWhite = Hex(0xFFFFFF, 0.92f);
inline constexpr platform::Color PrimaryGreen = Hex(0x39D353);
inline constexpr platform::Color PrimaryGreenEdge = Hex(0x26A33C);
// The same value as PlayerBlue but a separate constant: changing one leaves the other.
inline constexpr platform::Color SecondaryBlue = Hex(0x2D7FF9);
inline constexpr platform::Color SecondaryBlueEdge = Hex(0x1C5FC4);
inline constexpr platform::Color BadgeRed = Hex(0xFF3B3B);
inline constexpr platform::Color CoinGold = Hex(0xFFC83D);
inline constexpr platform::Color CoinRim = Hex(0xE09B00);
inline constexpr platform::Color Ink = Hex(0x1A1A2E);
inline constexpr platform::Color White = Hex(0xFFFFFF);

}  // namespace content::palette
