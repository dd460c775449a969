#pragma once
// Props: the winner's crown, the pointer arrow, the coin and the water plane under the arenas.
// Build* make a fresh mesh; the Engine& forms share one per engine through the ContentCache.

#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {
class Engine;
}

namespace content {

// A gold band with five spikes tipped with balls, about 0.6 wide and 0.45 tall, base on y = 0.
// Sub-mesh 0 gold, sub-mesh 1 gems (coloured by vertex colours under a white material).
std::shared_ptr<platform::Mesh> BuildCrown();
// An arrow 1 long pointing along +Z, its tip at z = 0.5, 0.5 wide and 0.15 thick.
std::shared_ptr<platform::Mesh> BuildArrow();
// An upright coin facing +Z, radius 0.25 and 0.06 thick, centred on the origin. Sub-mesh 0 is its
// gold faces, sub-mesh 1 the rim and the raised ring on each face.
std::shared_ptr<platform::Mesh> BuildCoin();
// A flat grid on y = 0, `size` on a side with cells x cells squares, vertices shared so that the
// renderer can wave them; normals up, UVs 0-1 across.
std::shared_ptr<platform::Mesh> BuildWaterPlane(float size, int cells);

std::shared_ptr<platform::Mesh> CrownMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> ArrowMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> CoinMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> WaterPlaneMesh(platform::Engine& engine, float size = 80.0f, int cells = 40);
std::vector<std::shared_ptr<platform::Material>> CrownMaterials(platform::Engine& engine);
std::vector<std::shared_ptr<platform::Material>> CoinMaterials(platform::Engine& engine);
std::shared_ptr<platform::Material> ArrowMaterial(platform::Engine& engine);
// Island dressing, vertex-coloured for one shared white material, standing on y = 0: a round
// bush of three leafy lumps, a patch of seven flowers, a rock with a smaller stone beside it.
std::shared_ptr<platform::Mesh> BushMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> FlowersMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> RockMesh(platform::Engine& engine);
// Water-shaded, slightly see-through, in the liquid colour given.
std::shared_ptr<platform::Material> WaterMaterial(platform::Engine& engine, platform::Color liquid);

}  // namespace content
