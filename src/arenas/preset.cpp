#include "arenas/preset.h"

#include <iterator>

#include "core/fx_manager.h"
#include "platform/core/random.h"

using namespace platform;

Ref<Preset> Preset::instance;

namespace {

struct ThemeEntry {
  int color;
  int water;
};
// WATER and WATER_DARK share the water material: five colour pairs, four waters.
constexpr ThemeEntry kThemes[] = {
    {0, 0},  // LAVA
    {1, 1},  // SLIME
    {2, 2},  // WATER
    {3, 2},  // WATER_DARK
    {4, 3},  // HEX_GROUND
};

const ThemeEntry* EntryOf(Constants::Presets theme) {
  const int at = static_cast<int>(theme);
  return at >= 0 && at < static_cast<int>(std::size(kThemes)) ? &kThemes[at] : nullptr;
}

}  // namespace

int Preset::ColorIndex(Constants::Presets theme) {
  const ThemeEntry* entry = EntryOf(theme);
  return entry ? entry->color : -1;
}

int Preset::WaterIndex(Constants::Presets theme) {
  const ThemeEntry* entry = EntryOf(theme);
  return entry ? entry->water : -1;
}

void Preset::Awake() {
  instance = this;
  // LAVA to WATER_DARK: the ground theme is reached only through an outside theme change.
  randomNum = Random::Range(0, 4);
  themeColor = static_cast<Constants::Presets>(randomNum);
}

void Preset::Start() {
  if (FXManager::instance) FXManager::instance->splashNum = randomNum;
}
