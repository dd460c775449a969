// The palettes' colours that carry meaning, seen through deuteranopia and protanopia (Machado,
// Oliveira and Fernandes 2009, severity 1, applied to linear RGB) and compared by CIE76 delta-E in
// Lab (D65). The colour-blind palette keeps every pair that must read apart at least
// kSeparationDeltaE apart for both; the test prints what both palettes score.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/cue_palette.h"
#include "content/palette.h"
#include "content/tile_art.h"

namespace ZUMBLY_TEST_UNIT {

using platform::Color;
using content::PaletteChoice;
using content::TileTheme;

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};

double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Lab(Color c, const Matrix& m) {
  const std::array<double, 3> in{Linear(c.r), Linear(c.g), Linear(c.b)};
  std::array<double, 3> rgb{};
  for (int i = 0; i < 3; ++i)
    rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
  const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
  const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
  const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(Color a, Color b, const Matrix& m) {
  const auto p = Lab(a, m);
  const auto q = Lab(b, m);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

struct Pair {
  std::string what;
  Color a, b;
};

// Everything that must read apart, as the game paints it in that palette.
std::vector<Pair> MustDiffer(PaletteChoice choice) {
  // The hexagon floor's themes in the Preset's order, with the water each one lies over.
  struct Theme {
    const char* name;
    TileTheme theme;
    int water;
  };
  constexpr Theme kThemes[] = {{"lava", TileTheme::Lava, 0},
                               {"slime", TileTheme::Slime, 1},
                               {"water", TileTheme::Water, 2},
                               {"dark water", TileTheme::DarkWater, 2},
                               {"ground", TileTheme::Ground, 3}};
  const auto liquids = content::HexLiquidColors(choice);
  const Color warning = content::HexWarningColor(choice);
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < std::size(kThemes); ++i) {
    const Color top = content::ColorsFor(kThemes[i].theme, choice).top;
    pairs.push_back({fmt::format("{} top / its liquid", kThemes[i].name), top,
                     liquids[static_cast<std::size_t>(kThemes[i].water)]});
    pairs.push_back({fmt::format("{} top / sinking tint", kThemes[i].name), top, warning});
    for (std::size_t j = i + 1; j < std::size(kThemes); ++j)
      pairs.push_back({fmt::format("{} top / {} top", kThemes[i].name, kThemes[j].name), top,
                       content::ColorsFor(kThemes[j].theme, choice).top});
  }
  for (const Color& shade : content::BridgeTileShades())
    pairs.push_back({"lit bridge tile / a look-alike", content::SafeTileColor(choice), shade});
  pairs.push_back({"name tag blue / the other tag", content::TagBlue(choice), content::TagPink(choice)});
  return pairs;
}

// The simulation itself: white stays white, and a brick red and an olive green that any eye with
// all three cones tells apart at once collapse for both dichromats.
TEST(PaletteSeparation, SimulationKeepsWhiteAndMergesARedGreenConfusionPair) {
  for (const Matrix* m : {&kDeuteranopia, &kProtanopia}) {
    EXPECT_LT(DeltaE(Color::white(), Color::white(), *m), 1e-9);
    EXPECT_LT(DeltaE(Color::white(), content::palette::Hex(0xFFFFFF), *m), 1e-9);
    const auto white = Lab(Color::white(), *m);
    EXPECT_NEAR(white[0], 100.0, 0.5);
  }
  const Color brick = content::palette::Hex(0xB5651D);
  const Color olive = content::palette::Hex(0x5E8C31);
  EXPECT_GT(DeltaE(brick, olive, kNormal), 50);
  EXPECT_LT(DeltaE(brick, olive, kDeuteranopia), 15);
  EXPECT_LT(DeltaE(brick, olive, kProtanopia), 10);
}

// delta-E 20 in CIE76: about nine just-noticeable differences (2.3 each), the gap at which two
// colours read as different colours at a glance rather than as shades of one, on a small tile or
// a tag seen across the screen.
TEST(PaletteSeparation, ColourBlindPaletteKeepsEveryPairApartForDeuteranopesAndProtanopes) {
  for (PaletteChoice choice : {PaletteChoice::Default, PaletteChoice::ColourBlind}) {
    const bool required = choice == PaletteChoice::ColourBlind;
    double worst = 1e9;
    std::cout << (required ? "colour-blind" : "default") << " palette, delta-E (normal / deuteranopia / protanopia):\n";
    for (const Pair& pair : MustDiffer(choice)) {
      const double normal = DeltaE(pair.a, pair.b, kNormal);
      const double deut = DeltaE(pair.a, pair.b, kDeuteranopia);
      const double prot = DeltaE(pair.a, pair.b, kProtanopia);
      worst = std::min({worst, deut, prot});
      std::cout << fmt::format("  {:<34} {:6.1f} {:6.1f} {:6.1f}{}\n", pair.what, normal, deut, prot,
                               std::min(deut, prot) < content::kSeparationDeltaE ? "  (under)" : "");
      if (!required) continue;
      EXPECT_GE(normal, content::kSeparationDeltaE) << pair.what;
      EXPECT_GE(deut, content::kSeparationDeltaE) << pair.what << " (deuteranopia)";
      EXPECT_GE(prot, content::kSeparationDeltaE) << pair.what << " (protanopia)";
    }
    std::cout << fmt::format("  worst {:.1f}\n", worst);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
