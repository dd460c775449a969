#pragma once
// The sinking floor's pickups and hazards as meshes, vertex-coloured for one shared white material:
// the four pickup icons on their glowing disc, the shot, the launch pad and the bomb. Each is made
// once per engine through the ContentCache.

#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {
class Engine;
}

namespace content {

// The pickup's kind, in the order of Constants::PowerUps.
enum class PickupIcon { Shrink = 0, Grow = 1, ShootFront = 2, ShootFourWays = 3 };

// A pickup: a disc 0.9 across and 0.08 thick on y = 0 in the kind's colour with a light rim, and over
// it, centred 0.55 up, the kind's icon: a small bean with a down chevron (shrink), a big bean with
// an up chevron (grow), one thick arrow along +Z (shoot front), a cross of four arrows (four ways).
std::shared_ptr<platform::Mesh> PickupMesh(platform::Engine& engine, PickupIcon icon);
// The shot: a bright ball of radius 0.5 around the origin with a lighter core band.
std::shared_ptr<platform::Mesh> ShotMesh(platform::Engine& engine);
// A launch pad standing on y = 0: a dark base ring 1.6 across, a coil spring and a red top plate
// 1.4 across at 0.35 with a yellow arrow painted on it pointing along +Z.
std::shared_ptr<platform::Mesh> LaunchPadMesh(platform::Engine& engine);
// A round black bomb of radius 0.4 sitting on y = 0 with a grey cap and a short fuse ending at
// (0, 1.0, 0.1).
std::shared_ptr<platform::Mesh> BombMesh(platform::Engine& engine);
// Where the bomb's fuse burns, over its root.
inline constexpr float kBombFuseTipHeight = 1.0f;

// Vertex colours under white; lit.
std::shared_ptr<platform::Material> HazardMaterial(platform::Engine& engine);
// Vertex colours under white, unlit: the shot and the fuse's glow read bright whatever the light.
std::shared_ptr<platform::Material> GlowMaterial(platform::Engine& engine);

}  // namespace content
