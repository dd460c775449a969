#pragma once
// Preset: the scene's floor colour themes (tile body and outline colours, water materials) and the
// theme drawn for this round. The drawn theme only reaches the tiles through HexManager.

#include <memory>
#include <vector>

#include "core/constants.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

class Preset : public platform::Behaviour {
 public:
  static platform::Ref<Preset> instance;

  Constants::Presets themeColor = Constants::Presets::LAVA;
  std::vector<platform::Color> hexBaseColors;     // five: one per colour index
  std::vector<platform::Color> hexOutlineColors;  // five: one per colour index
  std::vector<std::shared_ptr<platform::Material>> waterMats;  // four
  platform::Ref<platform::MeshRenderer> waterPlane;
  int randomNum = 0;

  // The colour index and the water material index a theme selects; -1 for a value outside 0-4.
  static int ColorIndex(Constants::Presets theme);
  static int WaterIndex(Constants::Presets theme);

  // Draws the theme (LAVA to WATER_DARK, never HEX_GROUND).
  void Awake() override;
  // Hands the drawn theme to the effects bank as its splash variant.
  void Start() override;
};
