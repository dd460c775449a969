/*
 * Applies the preset's theme to the listed meshes, one renderer at a time, and to the water. Start
 * does this once, and SetPresetColors can be called again after the theme changes.
 */
#include "arenas/hex_manager.h"

#include "arenas/preset.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

Ref<HexManager> HexManager::instance;

void HexManager::Awake() {
  instance = this;
}

void HexManager::Start() {
  SetPresetColors();
}

void HexManager::SetPresetColors() {
  for (const Ref<MeshRenderer>& renderer : hexMeshes) {
    if (!renderer) continue;
    // The renderer's own copies: recolouring one tile never recolours another.
    std::vector<std::shared_ptr<Material>> mats = renderer->materials();
    SetMaterialColors(mats);
    renderer->SetSharedMaterials(std::move(mats));
  }
}

void HexManager::SetMaterialColors(std::vector<std::shared_ptr<Material>>& mats) {
  if (!preset) return;
  const int color = Preset::ColorIndex(preset->themeColor);
  const int water = Preset::WaterIndex(preset->themeColor);
  // Tested while still signed, as a negative index would turn into a huge one in the casts below.
  // Either index being negative leaves both tiles and water unchanged.
  if (color < 0 || water < 0) return;
  const auto at = static_cast<std::size_t>(color);
  if (mats.size() > 0 && mats[0] && at < preset->hexBaseColors.size())
    mats[0]->SetColor(preset->hexBaseColors[at]);
  if (mats.size() > 1 && mats[1] && at < preset->hexOutlineColors.size()) {
    mats[1]->SetColor(preset->hexOutlineColors[at]);
  }
  // The water belongs to the scene's single Preset, whichever one gave the colours.
  Preset* scene = Preset::instance.get();
  // This runs once per live mesh with the same result, so if hexMeshes has none the water keeps
  // its material.
  if (scene && scene->waterPlane && static_cast<std::size_t>(water) < scene->waterMats.size()) {
    scene->waterPlane->SetSharedMaterial(scene->waterMats[static_cast<std::size_t>(water)]);
  }
}
