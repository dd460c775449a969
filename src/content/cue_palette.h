#pragma once
// The two palettes of the colours that carry meaning: the floor themes (tile tops and what lies
// below them), the tint of a tile about to sink, the lit tile of the bridge among its look-alikes,
// and the two colours of the name tags. The colour-blind palette keeps each pair that must read
// apart at least kSeparationDeltaE apart under deuteranopia and protanopia; the default one is the
// game's bright look. The choice is the stored key "ColourPalette" (0 default, 1 colour-blind),
// read when a scene loads.

#include <array>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace content {

enum class PaletteChoice { Default = 0, ColourBlind = 1 };
inline constexpr std::string_view kPaletteKey = "ColourPalette";
// CIE76 delta-E in Lab that the colour-blind palette keeps between colours that must differ.
inline constexpr float kSeparationDeltaE = 20.0f;

// The palette the scene being built paints with; set from the store at each scene load.
PaletteChoice ActivePalette();
void SetActivePalette(PaletteChoice choice);
// The stored value as a palette: anything but 1 is the default.
PaletteChoice PaletteFromStored(int value);

// Under the hexagon floor, in the Preset's water order: lava, slime, water (also under the dark
// water theme), and the mud pond of the ground theme.
std::array<platform::Color, 4> HexLiquidColors(PaletteChoice choice = ActivePalette());
// What a touched hexagon tile fades toward.
platform::Color HexWarningColor(PaletteChoice choice = ActivePalette());
// The bridge's four look-alike shades, and the colour of a lit (safe) tile.
const std::vector<platform::Color>& BridgeTileShades();
platform::Color SafeTileColor(PaletteChoice choice = ActivePalette());
// The two outline colours of the name tags: the player's (and some bots') and the other bots'.
platform::Color TagBlue(PaletteChoice choice = ActivePalette());
platform::Color TagPink(PaletteChoice choice = ActivePalette());

}  // namespace content
