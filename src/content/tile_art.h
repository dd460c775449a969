#pragma once
// Arena ground: hexagon prism tiles, square tiles and the floating island the arenas sit on, with
// the colour pairs of each tile theme. Build* make a fresh mesh; the Engine& forms share one per
// engine through the ContentCache.

#include <memory>
#include <vector>

#include "content/cue_palette.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {
class Engine;
}

namespace content {

// Sub-mesh 0 of a tile is its top face, sub-mesh 1 the outline band (rim, sides and bottom).
inline constexpr int kTileTopSubMesh = 0;
inline constexpr int kTileOutlineSubMesh = 1;
// Share of a tile's radius taken by the top face; the rest of the top is the outline band.
inline constexpr float kTileTopInset = 0.86f;

// A flat-topped hexagon prism: corners at 0, 60, ... 300 degrees around Y (a corner on +X), so it
// is 2 * radius wide corner to corner along X and sqrt(3) * radius deep along Z. The top is at
// y = 0, where feet stand, and the bottom at y = -height.
std::shared_ptr<platform::Mesh> BuildHexPrism(float radius, float height);
// A hexagon pillar for the sinking floors: the prism above, with the same corners and sub-meshes,
// its outline band running kPillarCollar down the sides and the sides below painted a shade darker
// (through vertex colours), so that a floor of tall pillars reads as tops over columns.
std::shared_ptr<platform::Mesh> BuildHexPillar(float radius, float height);
inline constexpr float kPillarCollar = 0.3f;
// Its 12 corners, top six first, for the physics layer's convex hull (pillars have the same).
std::vector<platform::Vector3> HexPrismHullPoints(float radius, float height);
// A square tile of that side, top at y = 0, with the same two sub-meshes.
std::shared_ptr<platform::Mesh> BuildSquareTile(float size, float height);
// A floating island: an irregular low-poly grass top at y = 0 (sub-mesh 0) over a rock underside
// tapering to a point `depth` below (sub-mesh 1). The same seed gives the same island.
std::shared_ptr<platform::Mesh> BuildIsland(float radius, float depth, unsigned seed = 1);

enum class TileTheme { Ground, Lava, Slime, Water, DarkWater };
struct TileColors {
  platform::Color top;      // a touch lighter than the theme's body colour
  platform::Color outline;  // darker, so tiles read apart from above
  platform::Color liquid;   // what lies below the arena
  platform::Color warning;  // what a sinking tile tints towards
};
// In the given palette (the active one unless told).
TileColors ColorsFor(TileTheme theme, PaletteChoice choice = ActivePalette());

std::shared_ptr<platform::Mesh> HexTileMesh(platform::Engine& engine, float radius = 1.0f, float height = 0.5f);
std::shared_ptr<platform::Mesh> HexPillarMesh(platform::Engine& engine, float radius, float height);
std::shared_ptr<platform::Mesh> SquareTileMesh(platform::Engine& engine, float size = 2.0f, float height = 0.5f);
std::shared_ptr<platform::Mesh> IslandMesh(platform::Engine& engine, float radius = 8.0f, float depth = 5.0f, unsigned seed = 1);
// Top and outline materials for the theme's tiles, in sub-mesh order.
std::vector<std::shared_ptr<platform::Material>> TileMaterials(platform::Engine& engine, TileTheme theme);
// Grass and rock, in sub-mesh order.
std::vector<std::shared_ptr<platform::Material>> IslandMaterials(platform::Engine& engine);

}  // namespace content
