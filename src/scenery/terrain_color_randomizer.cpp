#include "scenery/terrain_color_randomizer.h"

#include "platform/core/random.h"
#include "platform/core/scene_api.h"

using namespace platform;

void Terrain_ColorRandomizer::Start() {
  // Scene data without candidates or without a material leaves the terrain as it was.
  if (Terrain_Tex.empty() || !Terrain) {
    Debug::LogWarning(gameObject().name() + ": Terrain_ColorRandomizer has " +
                      (Terrain_Tex.empty() ? "no textures to choose from" : "no terrain material") +
                      "; the terrain keeps its texture");
    return;
  }
  const int index = Random::Range(0, static_cast<int>(Terrain_Tex.size()));
  Terrain->SetTexture(Material::kMainTex, Terrain_Tex[static_cast<std::size_t>(index)]);
}
