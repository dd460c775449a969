#pragma once
// The sinking hexagon floor as scene data: its layers, a floor of pillar tiles at one of the three
// heights, and the water, themes and tile sound shared by the floors of a scene.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/cue_palette.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"

namespace platform {
class MeshRenderer;
}
class Hex;
class HexaManager;
class HexManager;
class HexSinkCue;
class Preset;

namespace scenes {

// Tile colliders are on kHexLayer; other standing surfaces (a rim, a start pad) on kGroundLayer.
inline constexpr int kHexLayer = 10;
inline constexpr int kGroundLayer = 11;
void NameHexFloorLayers();

// The three floor heights: where the tiles' tops stand.
inline constexpr float kHexFloorTops[] = {6.0f, 8.0f, 10.0f};
// Just above the line below which a character is out (y = 2), so that a faller splashes as it dies.
inline constexpr float kHexWaterLevel = 2.4f;

// Layout of the tiles: a flat-topped hexagon of rings around a middle tile. A cell of radius 1.05
// with nine rings (271 tiles) spans 30.5 units corner to corner along X and 34.5 along Z, room for
// a dozen characters to run for half a minute. A tile fills 95 % of its cell: gaps of 0.09 read as
// seams from the game camera and are far narrower than a character's feet.
inline constexpr float kHexCellRadius = 1.05f;
inline constexpr float kHexTileRadius = kHexCellRadius * 0.95f;
inline constexpr int kHexRings = 9;
// Scale units a second: a pillar flattens (from 1 to 0.025 of its height) in 0.78 s, slow enough to
// be seen going and quick enough that lingering on it is a mistake.
inline constexpr float kHexSinkSpeed = 1.25f;
// What a touched tile fades toward is the palette's HexWarningColor: the warning red of the
// default palette reads against every theme's tiles, an indigo does for colour-blind eyes.

struct HexFloorDef {
  std::string name = "Hex Floor";
  float top = 8.0f;  // one of kHexFloorTops
  int rings = kHexRings;
  float cellRadius = kHexCellRadius;
  float tileRadius = kHexTileRadius;
  platform::Vector3 center = platform::Vector3::zero();  // x and z of the middle tile; y is ignored
  float speed = kHexSinkSpeed;
  platform::Color color = content::HexWarningColor();
  // 0 the tile top, 1 its outline; empty: the water theme's tile materials.
  std::vector<std::shared_ptr<platform::Material>> materials{};
};

struct HexFloor {
  platform::Ref<platform::GameObject> root;
  // Every tile's renderer and Hex, middle first and then ring by ring.
  std::vector<platform::Ref<platform::MeshRenderer>> renderers;
  std::vector<platform::Ref<Hex>> tiles;
  platform::Ref<HexSinkCue> cue;
};

// One tile: a root at `position` (y = 0 under the water), whose scale Hex animates, holding the
// child "Hex" (tag "Hex", layer kHexLayer) with the Hex, the pillar's renderer and its hull
// collider, its top at `def.top`.
struct HexTile {
  platform::GameObject* root = nullptr;
  Hex* hex = nullptr;
  platform::MeshRenderer* renderer = nullptr;
};
HexTile BuildHexTile(platform::Engine& engine, const HexFloorDef& def, platform::Vector3 position,
                     platform::Transform* parent = nullptr);

// The tiles of a floor under one root named def.name, with an object tagged "Center" at the top of
// the middle tile and the HexSinkCue that sounds each tile going down.
HexFloor BuildHexFloor(platform::Engine& engine, const HexFloorDef& def);

// Cell centre of axial coordinates (q, r) of a flat-topped layout, on y = 0.
platform::Vector3 HexCellCentre(int q, int r, float cellRadius);
// Axial coordinates of every cell up to `rings` rings around the middle, middle first, ring by ring.
std::vector<std::pair<int, int>> HexCells(int rings);

struct HexWaterDef {
  platform::Vector3 center = platform::Vector3::zero();  // x and z; the surface is at kHexWaterLevel
  // Wide enough to reach the horizon from the game camera over a floor of about 35 units.
  float size = 400.0f;
  // The renderers HexManager recolours: every tile of every floor height in the scene.
  std::vector<platform::Ref<platform::MeshRenderer>> tiles{};
  // Decorative stumps in a ring this many cells out from the middle (0: none).
  int decorRing = kHexRings + 2;
  float cellRadius = kHexCellRadius;
};

struct HexWater {
  platform::Ref<platform::MeshRenderer> water;
  platform::Ref<Preset> preset;
  platform::Ref<HexManager> hexManager;
  platform::Ref<HexaManager> hexaManager;
};

// The water plane, the Preset with the five floor themes and four waters, the HexManager over the
// given tiles and the HexaManager with the tile-vanish sound; stumps that show one of four
// looks around the floor. Built before the round HUD, so that the Preset's start (which hands its
// draw to the splash bank) comes before a theme change the HUD makes at its own start.
HexWater BuildHexWater(platform::Engine& engine, const HexWaterDef& def);

// The five themes' tile top and outline colours and the four water materials, in the order the
// Preset indexes them.
std::vector<platform::Color> HexBaseColors();
std::vector<platform::Color> HexOutlineColors();
std::vector<std::shared_ptr<platform::Material>> HexWaterMaterials(platform::Engine& engine);

}  // namespace scenes
