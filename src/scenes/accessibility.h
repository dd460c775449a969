#pragma once
// The two reading aids a player can set, read from the store each time a scene loads: the palette
// (key "ColourPalette": 0 the default, 1 colour-blind; see content/cue_palette.h) and the size of
// the game's text (key "TextScale", a percentage from kTextScaleMin to kTextScaleMax, 100 when
// unset). Labels built with the scene take the scale; a label that would no longer fit its rect
// shrinks back toward its own size, so layouts do not overflow.

#include <functional>
#include <string_view>

namespace platform {
class Engine;
}

namespace scenes {

inline constexpr std::string_view kTextScaleKey = "TextScale";
inline constexpr int kTextScaleDefault = 100;
inline constexpr int kTextScaleMin = 80;
inline constexpr int kTextScaleMax = 150;

int ClampTextScale(int percent);
// The scale of the scene last loaded, as a factor (1 at 100 %).
float ActiveTextScale();

// A scene builder that first reads both settings, then builds the scene and scales the text of
// every label it made (labels kept from earlier scenes keep their size).
std::function<void(platform::Engine&)> WithReadingAids(std::function<void(platform::Engine&)> build);

}  // namespace scenes
