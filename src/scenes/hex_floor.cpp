/*
 * Builds the floors of hexagonal pillars and their surroundings: the water plane, the theme lists,
 * the tile managers and a fence of stumps. HexCells lists axial cells and HexCellCentre turns each
 * into a position; tiles and stumps both go through this pair, so a change to either moves both.
 * The tiles of a floor are made from one TileParts and so share mesh, hull and materials.
 * BuildHexWater takes the tile renderers that BuildHexFloor collects, so a scene builds its floors
 * first. Theme colours are matched by index alone, which ties their lists to the order of
 * kThemeOrder.
 */
#include "scenes/hex_floor.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "arenas/hex.h"
#include "arenas/hex_manager.h"
#include "arenas/hex_sink_cue.h"
#include "arenas/hex_yellow_radomizer.h"
#include "arenas/hexa_manager.h"
#include "arenas/preset.h"
#include "content/game_sounds.h"
#include "content/materials.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "content/tile_art.h"
#include "platform/core/content_cache.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/scene_kit.h"

using namespace platform;
using content::TileTheme;
namespace palette = content::palette;

namespace scenes {

namespace {

// The Preset's colour index order: LAVA, SLIME, WATER, WATER_DARK, HEX_GROUND.
constexpr std::array<TileTheme, 5> kThemeOrder{TileTheme::Lava, TileTheme::Slime, TileTheme::Water,
                                               TileTheme::DarkWater, TileTheme::Ground};

// The decorative stumps: yellow, their tops a little above the water, in four widths.
constexpr Color kStumpTop = palette::Hex(0xFFE27A);
constexpr Color kStumpOutline = palette::Hex(0xD9A514);
// With the water at 2.4 the stump tops stand at 2.9, far below the lowest floor top of 6.
constexpr float kStumpRise = 0.5f;
// The widest stays under the default cell radius of 1.05, so no stump outgrows its cell.
constexpr std::array<float, 4> kStumpRadii{0.55f, 0.7f, 0.85f, 1.0f};

// White chunky puffs flung out round a tile's rim as it starts to go down.
const ParticleDef kSinkPuff{.color = palette::Hex(0xFFFFFF, 0.9f),
                            .lifetime = {0.35f, 0.55f},
                            .speed = {1.6f, 2.6f},
                            .size = {0.25f, 0.4f},
                            .gravity = 0.3f,
                            .radius = 0.8f,
                            .angle = 80,
                            .sizeEnd = 0.4f,
                            .duration = 0.6f,
                            .bursts = {{0, 10}}};
// Cones emit along the object's forward: this turns it to the sky.
const Vector3 kFacingUp{-90, 0, 0};

Prefab SinkPuffPrefab() {
  return {"Tile Sink Puff", [](Engine& engine) -> GameObject& {
            GameObject& root = engine.CreateGameObject("Tile Sink Puff");
            root.transform().SetLocalEulerAngles(kFacingUp);
            AddParticles(root, kSinkPuff);
            return root;
          }};
}

// What every tile of one floor shares.
struct TileParts {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<const std::vector<Vector3>> hull;
  // Slot 0 is the tile top and slot 1 its outline, as in HexFloorDef::materials.
  std::vector<std::shared_ptr<Material>> materials;
};

// The cache key carries both numbers the hull points depend on, so floors of different heights get
// different hulls. It rounds to three decimals: sizes that differ by less than that can end up
// with the same hull.
TileParts PartsFor(Engine& engine, const HexFloorDef& def) {
  TileParts parts;
  parts.mesh = content::HexPillarMesh(engine, def.tileRadius, def.top);
  // One list of points per pillar size, so that the physics shares one hull between the tiles.
  parts.hull = ContentCache::Of(engine).Get<const std::vector<Vector3>>(
      fmt::format("HexPillar hull {:.3f}x{:.3f}", def.tileRadius, def.top), [&] {
        return std::make_shared<const std::vector<Vector3>>(
            content::HexPrismHullPoints(def.tileRadius, def.top));
      });
  parts.materials = def.materials.empty() ? content::TileMaterials(engine, TileTheme::Water) : def.materials;
  return parts;
}

HexTile MakeTile(Engine& engine, const HexFloorDef& def, const TileParts& parts, Vector3 position,
                 Transform* parent, const std::string& name) {
  GameObject& root = engine.CreateGameObject(name);
  if (parent) root.transform().SetParent(parent, false);
  // The height in `position` is dropped: the root has to stay at y = 0 because it is the point the
  // pillar shrinks toward.
  root.transform().SetLocalPosition({position.x, 0.0f, position.z});

  GameObject& body = engine.CreateGameObject("Hex");
  body.transform().SetParent(&root.transform(), false);
  // The pillar hangs down from its top, so the body sits at def.top under the root. Scaling the
  // root's height then lowers the top while the foot stays put: a top at 8 is at 4 at half scale
  // and at 0.2 at 0.025, well under the water at 2.4.
  body.transform().SetLocalPosition({0.0f, def.top, 0.0f});
  body.SetTag("Hex");
  // Tag and layer go on the child with the collider, not on the root, since that is the object a
  // physics query for tiles finds.
  body.SetLayer(kHexLayer);
  body.AddComponent<MeshFilter>().SetSharedMesh(parts.mesh);
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterials(parts.materials);
  body.AddComponent<MeshCollider>().SetPoints(parts.hull);
  auto& hex = body.AddComponent<Hex>();
  hex.speed = def.speed;
  hex.color = def.color;
  return {&root, &hex, &renderer};
}

void BuildStumps(Engine& engine, const HexWaterDef& def, Transform& parent) {
  if (def.decorRing <= 0) return;
  std::vector<std::shared_ptr<Mesh>> looks;
  for (float radius : kStumpRadii)
    looks.push_back(content::HexPillarMesh(engine, radius, kHexWaterLevel + kStumpRise));
  const std::vector<std::shared_ptr<Material>> materials{
      content::SharedMaterial(engine, "Stump Top", kStumpTop),
      content::SharedMaterial(engine, "Stump Outline", kStumpOutline)};
  // HexCells puts the outermost ring last, and ring k has 6k cells, so the ring is the tail of the
  // list. For the default 11 rings that is the last 66 of 397 cells, starting at index 331.
  const std::vector<std::pair<int, int>> cells = HexCells(def.decorRing);
  // Only the outer ring, every other cell: a loose fence of stumps, not a wall.
  const std::size_t firstOfRing = cells.size() - static_cast<std::size_t>(6 * def.decorRing);
  // Steps over every second cell, which leaves 33 stumps of the 66 cells.
  for (std::size_t i = firstOfRing; i < cells.size(); i += 2) {
    const Vector3 at = HexCellCentre(cells[i].first, cells[i].second, def.cellRadius);
    GameObject& stump = engine.CreateGameObject("Hex_Yellow");
    stump.transform().SetParent(&parent, false);
    stump.transform().SetLocalPosition({at.x, kHexWaterLevel + kStumpRise, at.z});
    // Turns neighbours differently without a random draw. The ring starts at an odd index and i
    // goes up by two, so i % 6 runs through 1, 3 and 5: turns of 17, 51 and 85 degrees.
    stump.transform().SetLocalEulerAngles({0.0f, static_cast<float>(i % 6) * 17.0f, 0.0f});
    stump.AddComponent<MeshFilter>().SetSharedMesh(looks.front());
    stump.AddComponent<MeshRenderer>().SetSharedMaterials(materials);
    // The stump gets all four widths to pick from; the narrowest, set above, is the mesh it has
    // until then.
    stump.AddComponent<Hex_Yellow_Radomizer>().Hex_Yellow = looks;
  }
}

}  // namespace

void NameHexFloorLayers() {
  Layers::SetName(kHexLayer, "Hex");
  Layers::SetName(kGroundLayer, "Ground");
}

// Columns lie 1.5 radii apart along X, and each step in q also shifts the column half a cell along
// Z. At radius 1.05, (0, 1) is at z = 1.82 and (1, 0) at x = 1.575, z = 0.91: both 1.82 from the
// middle, as all six neighbours are.
Vector3 HexCellCentre(int q, int r, float cellRadius) {
  const float fq = static_cast<float>(q);
  const float fr = static_cast<float>(r);
  return {cellRadius * 1.5f * fq, 0.0f, cellRadius * std::sqrt(3.0f) * (fr + fq * 0.5f)};
}

// Gives 1 + 3n(n + 1) cells for n rings, 271 for nine; zero or fewer rings give just the middle.
// BuildStumps relies on the ring-by-ring order.
std::vector<std::pair<int, int>> HexCells(int rings) {
  // The six steps around a ring, starting from the cell at (-k, k).
  constexpr std::array<std::pair<int, int>, 6> kSteps{{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};
  std::vector<std::pair<int, int>> cells{{0, 0}};
  for (int k = 1; k <= rings; ++k) {
    std::pair<int, int> cell{-k, k};
    for (const auto& [dq, dr] : kSteps) {
      for (int step = 0; step < k; ++step) {
        // Stored before moving on, so the walk's last step, which lands back on (-k, k), adds no
        // duplicate. Ring 1 comes out as (-1, 1), (0, 1), (1, 0), (1, -1), (0, -1), (-1, 0).
        cells.push_back(cell);
        cell = {cell.first + dq, cell.second + dr};
      }
    }
  }
  return cells;
}

// For a tile on its own: it gets no HexSinkCue, which BuildHexFloor adds for a whole floor.
// Without a parent, `position` is in world space.
HexTile BuildHexTile(Engine& engine, const HexFloorDef& def, Vector3 position, Transform* parent) {
  return MakeTile(engine, def, PartsFor(engine, def), position, parent, "Tile");
}

HexFloor BuildHexFloor(Engine& engine, const HexFloorDef& def) {
  HexFloor floor;
  GameObject& root = engine.CreateGameObject(def.name);
  root.transform().SetPosition({def.center.x, 0.0f, def.center.z});
  floor.root = root;

  GameObject& centre = engine.CreateGameObject("Center");
  centre.SetTag("Center");
  centre.transform().SetParent(&root.transform(), false);
  centre.transform().SetLocalPosition({0.0f, def.top, 0.0f});

  const TileParts parts = PartsFor(engine, def);
  const std::vector<std::pair<int, int>> cells = HexCells(def.rings);
  for (const auto& [q, r] : cells) {
    const HexTile tile = MakeTile(engine, def, parts, HexCellCentre(q, r, def.cellRadius), &root.transform(),
                                  fmt::format("Tile {},{}", q, r));
    // Both lists grow together, so the same index in each means the same tile.
    floor.renderers.emplace_back(tile.renderer);
    floor.tiles.emplace_back(tile.hex);
  }
  auto& cue = root.AddComponent<HexSinkCue>();
  // Assigned after the loop, when the list holds every tile of the floor.
  cue.tiles = floor.tiles;
  cue.sinkFX = SinkPuffPrefab();
  cue.warningSfx = content::GameSounds::Of(engine).tileWarning.get();
  floor.cue = cue;
  return floor;
}

std::vector<Color> HexBaseColors() {
  std::vector<Color> colors;
  for (TileTheme theme : kThemeOrder) colors.push_back(content::ColorsFor(theme).top);
  return colors;
}

// Walks the same order as HexBaseColors, so one index gives a matching top and outline.
std::vector<Color> HexOutlineColors() {
  std::vector<Color> colors;
  for (TileTheme theme : kThemeOrder) colors.push_back(content::ColorsFor(theme).outline);
  return colors;
}

std::vector<std::shared_ptr<Material>> HexWaterMaterials(Engine& engine) {
  // Under the grass tiles of the ground theme (the fourth): a muddy pond.
  const auto liquids = content::HexLiquidColors();
  return {content::WaterMaterial(engine, liquids[0]), content::WaterMaterial(engine, liquids[1]),
          content::WaterMaterial(engine, liquids[2]), content::WaterMaterial(engine, liquids[3])};
}

// def.tiles has to be filled already with the renderers of every floor that should change theme;
// nothing here looks for tiles in the scene.
HexWater BuildHexWater(Engine& engine, const HexWaterDef& def) {
  HexWater built;
  GameObject& water = Prop(engine, "Water",
                           {.mesh = content::WaterPlaneMesh(engine, def.size, 80),
                            .materials = {HexWaterMaterials(engine)[2]},
                            .position = {def.center.x, kHexWaterLevel, def.center.z}});
  built.water = water.GetComponent<MeshRenderer>();

  GameObject& themes = engine.CreateGameObject("Preset");
  auto& preset = themes.AddComponent<Preset>();
  preset.hexBaseColors = HexBaseColors();
  preset.hexOutlineColors = HexOutlineColors();
  preset.waterMats = HexWaterMaterials(engine);
  // The plane is made before the Preset so that it can be handed over here for its material to be
  // switched with the theme.
  preset.waterPlane = built.water;
  built.preset = preset;

  GameObject& managers = engine.CreateGameObject("HexManager");
  auto& hexManager = managers.AddComponent<HexManager>();
  hexManager.hexMeshes = def.tiles;
  hexManager.preset = preset;
  built.hexManager = hexManager;
  auto& hexaManager = managers.AddComponent<HexaManager>();
  hexaManager.hexDissapearSfx = content::GameSounds::Of(engine).tileVanish.get();
  built.hexaManager = hexaManager;

  GameObject& decor = engine.CreateGameObject("Decor");
  decor.transform().SetPosition({def.center.x, 0.0f, def.center.z});
  BuildStumps(engine, def, decor.transform());
  return built;
}

}  // namespace scenes
