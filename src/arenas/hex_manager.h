#pragma once
// HexManager: recolours the scene's hexagon meshes (material 0 the tile body, 1 its outline) and
// the water with the theme of the scene's Preset.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform
class Preset;

class HexManager : public platform::Behaviour {
 public:
  static platform::Ref<HexManager> instance;

  std::vector<platform::Ref<platform::MeshRenderer>> hexMeshes;
  platform::Ref<Preset> preset;

  void Awake() override;
  // Applies the preset's theme once, so that the theme drawn for the round shows from the start.
  void Start() override;

  // Applies the preset's current theme to every mesh in hexMeshes and to the water.
  void SetPresetColors();
  // Colours materials 0 and 1 of `mats` for the theme and swaps the water plane's material; a
  // theme outside 0-4 changes nothing.
  void SetMaterialColors(std::vector<std::shared_ptr<platform::Material>>& mats);
};
