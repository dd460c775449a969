#pragma once
// The classic island's dressing: flower patches and bushes on the grass, rocks along the rim and a
// few small islands floating in the distance. Decoration only: none of it has a collider.

#include "platform/core/engine.h"
#include "platform/math/vector3.h"

namespace scenes {

// Dresses an island of `radius` whose grass top is centred on `centre`.
void DressIsland(platform::Engine& engine, platform::Vector3 centre, float radius);

}  // namespace scenes
