#pragma once
// Terrain_ColorRandomizer: at start, gives a terrain material one of several textures, picked at
// random, so that the ground looks a little different from one visit to the next.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

class Terrain_ColorRandomizer : public platform::Behaviour {
 public:
  std::vector<std::shared_ptr<platform::Texture>> Terrain_Tex;
  std::shared_ptr<platform::Material> Terrain;

  void Start() override;
};
