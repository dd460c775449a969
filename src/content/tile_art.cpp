/*
 * Builds the meshes for hexagonal and square tiles, pillars and floating islands, and picks the
 * colours and materials that go on them. Each mesh has two submeshes, and the material lists are
 * ordered to match: top then outline for tiles and pillars, grass then rock for islands. The Build
 * functions clamp their sizes and construct a new mesh, while the functions taking an Engine go
 * through its ContentCache under a key made from the dimensions. Top surfaces lie at y = 0 with
 * the body hanging below, so placing a mesh sets the height of its upper face.
 */
#include "content/tile_art.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/cue_palette.h"
#include "content/materials.h"
#include "content/palette.h"
#include "platform/core/content_cache.h"
#include "platform/render/mesh_builder.h"

using namespace platform;

namespace content {

namespace {

// Corner 0 lies on the +x axis and the rest follow at 60 degree steps towards +z, so with radius 1
// the second corner is (0.5, y, 0.87). The hexagon is therefore 2 x radius wide along x but only
// about 1.73 x radius along z, which matters when tiles are laid side by side.
std::vector<Vector3> HexRing(float radius, float y) {
  std::vector<Vector3> ring;
  for (int i = 0; i < 6; ++i) {
    const float angle = static_cast<float>(i) * 60.0f * Mathf::Deg2Rad;
    ring.push_back({radius * std::cos(angle), y, radius * std::sin(angle)});
  }
  return ring;
}

// Corners listed counter-clockwise seen from above; the faces below are wound to face outwards.
void PolygonTile(MeshBuilder& b, const std::vector<Vector3>& outerTop, float inset, float height) {
  const std::size_t n = outerTop.size();
  std::vector<Vector3> innerTop;
  std::vector<Vector3> bottom;
  for (const Vector3& p : outerTop) {
    // Scaling about the origin gives an even border only if the polygon is centred there. The
    // inner ring is put at y = 0, so the outer ring must be at that height too or the border would
    // slope.
    innerTop.push_back({p.x * inset, 0.0f, p.z * inset});
    bottom.push_back({p.x, -height, p.z});
  }
  const Vector3 top{0, 0, 0};
  const Vector3 base{0, -height, 0};
  b.SubMesh(kTileTopSubMesh);
  // The fan takes the next corner before the current one, against the ring's order, so that the
  // face points up. A ring listed the other way round would turn the whole tile inside out.
  for (std::size_t i = 0; i < n; ++i) b.Triangle(top, innerTop[(i + 1) % n], innerTop[i]);
  b.SubMesh(kTileOutlineSubMesh);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    b.Quad(innerTop[i], innerTop[j], outerTop[j], outerTop[i]);
    b.Quad(outerTop[i], outerTop[j], bottom[j], bottom[i]);
    b.Triangle(base, bottom[i], bottom[j]);
  }
}

// A small repeatable hash noise in [-1, 1], so an island's shape depends on its seed alone.
float Noise(unsigned seed, unsigned index) {
  // Unsigned overflow wraps by definition, which the mixing relies on. The added 1 keeps seed 0
  // with index 0 from starting at zero, a value these shifts and multiplications would leave at
  // zero.
  unsigned x = seed * 747796405u + index * 2891336453u + 1u;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  // The low 16 bits run from 0 to 65535, so 0 maps to -1 and 65535 / 32767.5 - 1 gives 1.
  return static_cast<float>(x & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

std::shared_ptr<Mesh> BuildHexPrism(float radius, float height) {
  // A zero or negative size would collapse the faces or turn them over, so both dimensions are
  // raised to a small positive minimum first.
  radius = std::max(radius, 0.01f);
  height = std::max(height, 0.01f);
  MeshBuilder b(2);
  PolygonTile(b, HexRing(radius, 0.0f), kTileTopInset, height);
  return b.Build(fmt::format("HexTile {:.2f}x{:.2f}", radius, height));
}

std::shared_ptr<Mesh> BuildHexPillar(float radius, float height) {
  radius = std::max(radius, 0.01f);
  height = std::max(height, 0.01f);
  // The collar takes at most half the height, so a short pillar still has a lower wall of positive
  // height beneath it.
  const float collar = std::min(kPillarCollar, height * 0.5f);
  const std::vector<Vector3> outer = HexRing(radius, 0.0f);
  const Vector3 top{0, 0, 0};
  const Vector3 base{0, -height, 0};
  MeshBuilder b(2);
  b.SubMesh(kTileTopSubMesh);
  for (std::size_t i = 0; i < 6; ++i) {
    const std::size_t j = (i + 1) % 6;
    b.Triangle(top, outer[j] * kTileTopInset, outer[i] * kTileTopInset);
  }
  b.SubMesh(kTileOutlineSubMesh);
  for (std::size_t i = 0; i < 6; ++i) {
    const std::size_t j = (i + 1) % 6;
    const Vector3 collarI = outer[i] + Vector3{0, -collar, 0};
    const Vector3 collarJ = outer[j] + Vector3{0, -collar, 0};
    const Vector3 bottomI{outer[i].x, -height, outer[i].z};
    const Vector3 bottomJ{outer[j].x, -height, outer[j].z};
    // The paint colour stays set until changed, so it goes back to white on each pass; otherwise
    // the darker shade of the previous side's lower wall would carry over to this side's border
    // and collar.
    b.Paint(Color::white());
    b.Quad(outer[i] * kTileTopInset, outer[j] * kTileTopInset, outer[j], outer[i]);
    b.Quad(outer[i], outer[j], collarJ, collarI);
    b.Paint(palette::Shade(Color::white(), -0.22f));
    b.Quad(collarI, collarJ, bottomJ, bottomI);
    b.Triangle(base, bottomI, bottomJ);
  }
  return b.Build(fmt::format("HexPillar {:.2f}x{:.2f}", radius, height));
}

// Twelve points, the top ring and then the bottom one, with the same clamps as BuildHexPrism so
// that the hull matches the mesh. The inset corners are left out because they lie within the top
// face.
std::vector<Vector3> HexPrismHullPoints(float radius, float height) {
  radius = std::max(radius, 0.01f);
  height = std::max(height, 0.01f);
  std::vector<Vector3> points = HexRing(radius, 0.0f);
  for (const Vector3& p : HexRing(radius, -height)) points.push_back(p);
  return points;
}

std::shared_ptr<Mesh> BuildSquareTile(float size, float height) {
  size = std::max(size, 0.01f);
  height = std::max(height, 0.01f);
  const float h = size * 0.5f;
  MeshBuilder b(2);
  // The corners run the same way round as HexRing's, as PolygonTile's winding requires. The border
  // is four fifths of the hexagon's relative width: an inset of 0.90 would become 0.92 here.
  PolygonTile(b, {{h, 0, -h}, {h, 0, h}, {-h, 0, h}, {-h, 0, -h}}, 1.0f - (1.0f - kTileTopInset) * 0.8f,
              height);
  return b.Build(fmt::format("SquareTile {:.2f}x{:.2f}", size, height));
}

std::shared_ptr<Mesh> BuildIsland(float radius, float depth, unsigned seed) {
  radius = std::max(radius, 0.1f);
  depth = std::max(depth, 0.1f);
  constexpr int kSides = 16;
  // The grassy lip is a tenth of the depth, up to 0.35: a depth of 2 gives 0.2, a depth of 5 gives
  // 0.35. That keeps it above the ledge, which starts no higher than 0.37 of the depth.
  const float lip = std::min(0.35f, depth * 0.1f);
  std::vector<Vector3> edge;
  std::vector<Vector3> skirt;
  std::vector<Vector3> ledge;
  for (int i = 0; i < kSides; ++i) {
    const unsigned u = static_cast<unsigned>(i);
    // Each corner shifts by at most a quarter of a step, so neighbours stay at least half a step
    // (11.25 degrees) apart and never swap order, which would fold the faces over. Noise indices
    // go up in fives per side so that angle, radius and ledge vary independently.
    const float angle = 2.0f * Mathf::PI * (static_cast<float>(i) + 0.25f * Noise(seed, u * 5)) / kSides;
    const float r = radius * (1.0f + 0.07f * Noise(seed, u * 5 + 1));
    const Vector3 dir{std::cos(angle), 0, std::sin(angle)};
    edge.push_back(dir * r);
    skirt.push_back(dir * (r * 0.97f) + Vector3{0, -lip, 0});
    ledge.push_back(dir * (r * (0.62f + 0.08f * Noise(seed, u * 5 + 2))) +
                    Vector3{0, -depth * (0.45f + 0.08f * Noise(seed, u * 5 + 3)), 0});
  }
  const Vector3 centre{0, 0, 0};
  // The tip strays up to 6 % of the radius on each axis. Its noise indices lie far above the
  // sides' highest, 15 x 5 + 3 = 78, so changing it leaves the rim alone.
  const Vector3 tip{radius * 0.06f * Noise(seed, 999), -depth, radius * 0.06f * Noise(seed, 1000)};
  MeshBuilder b(2);
  b.SubMesh(0).Paint(Color::white());
  for (int i = 0; i < kSides; ++i) {
    const int j = (i + 1) % kSides;
    b.Triangle(centre, edge[static_cast<std::size_t>(j)], edge[static_cast<std::size_t>(i)]);
    b.Quad(edge[static_cast<std::size_t>(i)], edge[static_cast<std::size_t>(j)],
           skirt[static_cast<std::size_t>(j)], skirt[static_cast<std::size_t>(i)]);
  }
  b.SubMesh(1);
  for (int i = 0; i < kSides; ++i) {
    const std::size_t a = static_cast<std::size_t>(i);
    const std::size_t c = static_cast<std::size_t>((i + 1) % kSides);
    // Alternate faces a shade darker so the rock reads as chiselled even under flat light.
    b.Paint(i % 2 ? palette::Shade(Color::white(), -0.08f) : Color::white());
    b.Quad(skirt[a], skirt[c], ledge[c], ledge[a]);
    b.Triangle(ledge[a], ledge[c], tip);
  }
  return b.Build(fmt::format("Island {:.1f}x{:.1f}#{}", radius, depth, seed));
}

namespace {
// The themes for colour-blind eyes: the tops spread over lightness and over the yellow-blue axis
// that deuteranopes and protanopes keep, each clear of its liquid and of the warning indigo.
TileColors ColourBlindColorsFor(TileTheme theme) {
  // Indexed below as lava, slime, water, so the order of this list must stay in step with the
  // cases.
  const auto liquids = HexLiquidColors(PaletteChoice::ColourBlind);
  const Color warning = HexWarningColor(PaletteChoice::ColourBlind);
  Color top = palette::Hex(0x6BBF4A);
  Color liquid = palette::Water;
  switch (theme) {
    case TileTheme::Ground:
      break;
    case TileTheme::Lava:
      top = palette::Hex(0xFFD9A0);
      liquid = liquids[0];
      break;
    case TileTheme::Slime:
      top = palette::Hex(0x2E9E5A);
      liquid = liquids[1];
      break;
    case TileTheme::Water:
      top = palette::Hex(0xFFF5DA);
      liquid = liquids[2];
      break;
    case TileTheme::DarkWater:
      top = palette::Hex(0x9CC1E2);
      liquid = palette::DarkWater;
      break;
  }
  // The top colour is used exactly as chosen, unlike the ordinary palette where it is lightened,
  // and one warning colour serves all themes.
  return {top, palette::Shade(top, -0.36f), liquid, warning};
}
}  // namespace

TileColors ColorsFor(TileTheme theme, PaletteChoice choice) {
  if (choice == PaletteChoice::ColourBlind) return ColourBlindColorsFor(theme);
  Color body = palette::Grass;
  Color liquid = palette::Water;
  Color warning = palette::BadgeRed;
  switch (theme) {
    case TileTheme::Ground:
      body = palette::Grass;
      liquid = palette::Water;
      break;
    case TileTheme::Lava:
      body = palette::Hex(0xFFB870);
      liquid = palette::Lava;
      warning = palette::Lava;
      break;
    case TileTheme::Slime:
      body = palette::Slime;
      liquid = palette::Shade(palette::Slime, -0.25f);
      warning = palette::Purple;
      break;
    case TileTheme::Water:
      body = palette::Hex(0xFFE9B0);
      liquid = palette::Water;
      warning = palette::Orange;
      break;
    case TileTheme::DarkWater:
      body = palette::Hex(0x8FB8DE);
      liquid = palette::DarkWater;
      warning = palette::Yellow;
      break;
  }
  // Top and outline both derive from the body colour, one lighter and one darker, so a new theme
  // needs only a body, a liquid and a warning.
  return {palette::Shade(body, 0.12f), palette::Shade(body, -0.28f), liquid, warning};
}

std::shared_ptr<Mesh> HexTileMesh(Engine& engine, float radius, float height) {
  // Sizes that agree to three decimals share a key, so 1.0001 and 1.0004 both ask for "1.000" and
  // get one mesh. The lambda captures the arguments by reference and is valid only during this
  // call.
  return ContentCache::Of(engine).Get<Mesh>(fmt::format("HexTile {:.3f}x{:.3f}", radius, height),
                                            [&] { return BuildHexPrism(radius, height); });
}

std::shared_ptr<Mesh> HexPillarMesh(Engine& engine, float radius, float height) {
  return ContentCache::Of(engine).Get<Mesh>(fmt::format("HexPillar {:.3f}x{:.3f}", radius, height),
                                            [&] { return BuildHexPillar(radius, height); });
}

std::shared_ptr<Mesh> SquareTileMesh(Engine& engine, float size, float height) {
  return ContentCache::Of(engine).Get<Mesh>(fmt::format("SquareTile {:.3f}x{:.3f}", size, height),
                                            [&] { return BuildSquareTile(size, height); });
}

std::shared_ptr<Mesh> IslandMesh(Engine& engine, float radius, float depth, unsigned seed) {
  // The seed is part of the key because islands of equal size but different seeds have different
  // outlines.
  return ContentCache::Of(engine).Get<Mesh>(fmt::format("Island {:.3f}x{:.3f}#{}", radius, depth, seed),
                                            [&] { return BuildIsland(radius, depth, seed); });
}

std::vector<std::shared_ptr<Material>> TileMaterials(Engine& engine, TileTheme theme) {
  const TileColors colors = ColorsFor(theme);
  const int id = static_cast<int>(theme);
  // The palette is part of the name: the engine shares materials by name.
  const char* set = ActivePalette() == PaletteChoice::ColourBlind ? " CB" : "";
  // Top first, outline second, following the submeshes that PolygonTile and BuildHexPillar fill. A
  // theme numbered 1 gives "Tile 1 Top" normally and "Tile 1 Top CB" with the colour-blind
  // palette.
  return {SharedMaterial(engine, fmt::format("Tile {} Top{}", id, set), colors.top),
          SharedMaterial(engine, fmt::format("Tile {} Outline{}", id, set), colors.outline)};
}

std::vector<std::shared_ptr<Material>> IslandMaterials(Engine& engine) {
  // Grass covers submesh 0, the top and lip, and rock covers submesh 1; BuildIsland's white and
  // slightly darkened paint supplies the variation between rock faces. These names carry no
  // palette suffix because the colours do not depend on the palette choice.
  return {SharedMaterial(engine, "Island Grass", palette::Grass),
          SharedMaterial(engine, "Island Rock", palette::Rock)};
}

}  // namespace content
