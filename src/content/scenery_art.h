#pragma once
// The scenery's looks: a pinwheel fan and its post, a floating sign board, a lantern hanging from
// an arch, a gold star, and the grass textures the classic island picks among. Vertex-coloured
// meshes for one shared white material; Build* make a fresh one, the Engine& forms share one per
// engine through the ContentCache.

#include <memory>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform {
class Engine;
}

namespace content {

// Four blades in the x-y plane turning about +Z, 1.1 across, with a round hub on the origin.
std::shared_ptr<platform::Mesh> BuildFanBlades();
// A wooden post 2.4 tall standing on y = 0, the fan's axle at its top pointing along -Z.
std::shared_ptr<platform::Mesh> BuildFanPost();
// A board 1.8 wide and 1.0 tall facing -Z, centred on the origin, with a painted arrow pointing up.
std::shared_ptr<platform::Mesh> BuildSignBoard();
// An arch 2.6 wide and 2.8 tall standing on y = 0 across x.
std::shared_ptr<platform::Mesh> BuildLanternArch();
// A lantern hanging from the origin, its rod down to a glowing body about 1 below.
std::shared_ptr<platform::Mesh> BuildLantern();
// A five-pointed star in the x-y plane, 0.9 across and 0.16 thick, centred on the origin.
std::shared_ptr<platform::Mesh> BuildStar();
// Near-white 64 x 64 textures that tint a grass material: 0 soft mowing stripes, 1 clover
// speckles, 2 a sunny warmth.
inline constexpr int kGrassTextureCount = 3;
std::shared_ptr<platform::Texture> BuildGrassTexture(int variant);

std::shared_ptr<platform::Mesh> FanBladesMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> FanPostMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> SignBoardMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> LanternArchMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> LanternMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> StarMesh(platform::Engine& engine);
std::vector<std::shared_ptr<platform::Texture>> GrassTextures(platform::Engine& engine);

}  // namespace content
