#include "content/cue_palette.h"

#include "content/palette.h"

using platform::Color;

namespace content {

namespace {
PaletteChoice active = PaletteChoice::Default;
bool Blind(PaletteChoice choice) {
  return choice == PaletteChoice::ColourBlind;
}
}  // namespace

PaletteChoice ActivePalette() {
  return active;
}

void SetActivePalette(PaletteChoice choice) {
  active = choice;
}

PaletteChoice PaletteFromStored(int value) {
  return value == 1 ? PaletteChoice::ColourBlind : PaletteChoice::Default;
}

std::array<Color, 4> HexLiquidColors(PaletteChoice choice) {
  // Slime and mud go darker for colour-blind eyes, so the tiles stand off them by lightness.
  if (Blind(choice)) return {palette::Lava, palette::Hex(0x1F4A2A), palette::Water, palette::Hex(0x5E3B1E)};
  return {palette::Lava, palette::Shade(palette::Slime, -0.25f), palette::Water, palette::Hex(0x8A5A34)};
}

Color HexWarningColor(PaletteChoice choice) {
  // Red fades into green tiles for red-green blindness; a deep indigo stays dark for every eye.
  return Blind(choice) ? palette::Hex(0x2E3192) : palette::BadgeRed;
}

const std::vector<Color>& BridgeTileShades() {
  // Four soft lilacs that read as one colour from the camera, so that nothing but a step (or a
  // shake) tells the tiles apart.
  static const std::vector<Color> shades{palette::Hex(0xC9BBF4), palette::Hex(0xC3B4F1),
                                         palette::Hex(0xCEC1F6), palette::Hex(0xC6B8F2)};
  return shades;
}

Color SafeTileColor(PaletteChoice choice) {
  // The primary green, clearly "go"; the sunny yellow against the lilacs for colour-blind eyes.
  return Blind(choice) ? palette::Yellow : palette::PrimaryGreen;
}

Color TagBlue(PaletteChoice /*choice*/) {
  return palette::PlayerBlue;
}

Color TagPink(PaletteChoice choice) {
  // Blue and orange sit on the one axis every dichromat keeps.
  return Blind(choice) ? palette::Orange : palette::Pink;
}

}  // namespace content
