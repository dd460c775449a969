/*
 * Wraps a scene builder so that each load reads the palette and the text scale before building,
 * then resizes the labels the build added. Labels present beforehand are noted first, which is how
 * the new ones are told apart.
 */
#include "scenes/accessibility.h"

#include <algorithm>
#include <unordered_set>

#include "content/cue_palette.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

using namespace platform;

namespace scenes {

namespace {
float activeScale = 1.0f;
}  // namespace

int ClampTextScale(int percent) {
  return std::clamp(percent, kTextScaleMin, kTextScaleMax);
}

float ActiveTextScale() {
  return activeScale;
}

std::function<void(Engine&)> WithReadingAids(std::function<void(Engine&)> build) {
  return [build = std::move(build)](Engine& engine) {
    SettingsStore& store = engine.store();
    content::SetActivePalette(content::PaletteFromStored(store.GetInt(content::kPaletteKey, 0)));
    activeScale = static_cast<float>(ClampTextScale(store.GetInt(kTextScaleKey, kTextScaleDefault))) / 100.0f;
    std::unordered_set<const Text*> kept;
    for (const Text* text : engine.FindObjectsOfType<Text>(true)) kept.insert(text);
    build(engine);
    if (activeScale == 1.0f) return;
    for (Text* text : engine.FindObjectsOfType<Text>(true)) {
      // Kept from an earlier scene, or made at the scale already (a name tag, say).
      if (kept.contains(text) || text->minFontSize > 0) continue;
      // Must come before the scaling, as it keeps the built size: at 150 % a label of 40 gets
      // fontSize 60 and minFontSize 40.
      text->minFontSize = text->fontSize;
      text->fontSize *= activeScale;
    }
  };
}

}  // namespace scenes
