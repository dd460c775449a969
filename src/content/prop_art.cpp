/*
 * Builds the crown, arrow, coin, water plane and ground decorations as meshes, and the materials
 * that go with the first four. The Build functions make a new mesh on each call; the Mesh
 * functions wrap them, or an inline builder, in the engine's content cache so that callers share
 * one. The crown and coin have two sub-meshes each, and the material lists must keep the same
 * order: gold first, then gems or rim. Parts painted white take their colour from the material,
 * while the decorations carry their own vertex colours.
 */
#include "content/prop_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "content/materials.h"
#include "platform/core/content_cache.h"
#include "platform/render/mesh_builder.h"
#include "content/palette.h"

using namespace platform;

namespace content {

// Sub-mesh 0 is the band and spikes, sub-mesh 1 the tip beads and gems, matching the order in
// CrownMaterials.
std::shared_ptr<Mesh> BuildCrown() {
  constexpr float kRadius = 0.3f;
  constexpr float kBand = 0.16f;
  constexpr int kSpikes = 5;
  MeshBuilder b(2);
  b.SubMesh(0).Paint(Color::white());
  b.Lathe({{kRadius - 0.04f, 0}, {kRadius, 0}, {kRadius, kBand}, {kRadius - 0.04f, kBand}}, Vector3::zero(),
          Quaternion::identity(), 15, true);
  for (int i = 0; i < kSpikes; ++i) {
    // The quarter turn added at the end points the first spike along +Z; the others follow every
    // 72 degrees.
    const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / kSpikes + 0.5f * Mathf::PI;
    const Vector3 dir{std::cos(angle), 0, std::sin(angle)};
    // The cone starts 0.01 below the band's top and in the middle of its thickness, so it grows
    // out of the band without a gap.
    const Vector3 base = dir * (kRadius - 0.02f) + Vector3{0, kBand - 0.01f, 0};
    const Vector3 tip = dir * (kRadius + 0.01f) + Vector3{0, kBand + 0.22f, 0};
    // The sub-mesh is chosen again on each pass because the previous one ended on the gems.
    b.SubMesh(0).Paint(Color::white()).Cone(base, tip, 0.075f, 6);
    b.SubMesh(1).Paint(palette::Shade(palette::Yellow, 0.4f)).Sphere(tip, 0.035f, 6, 4);
    // Half a step further round, 36 degrees, which puts the gem midway between two spikes.
    const Vector3 gemDir{std::cos(angle + Mathf::PI / kSpikes), 0, std::sin(angle + Mathf::PI / kSpikes)};
    b.Paint(i % 2 ? palette::BadgeRed : palette::PlayerBlue)
        .Sphere(gemDir * (kRadius + 0.005f) + Vector3{0, kBand * 0.5f, 0}, 0.04f, 6, 4, {1, 1, 0.6f});
  }
  return b.Build("Crown");
}

std::shared_ptr<Mesh> BuildArrow() {
  MeshBuilder b(1);
  constexpr float kThick = 0.15f;
  // The shaft covers z from -0.5 to 0.1, where the head takes over up to 0.5, so the arrow is 1
  // long and centred on the origin.
  b.Paint(Color::white()).Box({0, 0, -0.2f}, {0.22f, kThick, 0.6f});
  const float y = kThick * 0.5f;
  const Vector3 tipTop{0, y, 0.5f}, leftTop{-0.25f, y, 0.1f}, rightTop{0.25f, y, 0.1f};
  const Vector3 tipBot{0, -y, 0.5f}, leftBot{-0.25f, -y, 0.1f}, rightBot{0.25f, -y, 0.1f};
  b.Triangle(leftTop, tipTop, rightTop);
  // The corners run the other way round from the top triangle so that this one faces down.
  b.Triangle(leftBot, rightBot, tipBot);
  b.Quad(tipBot, rightBot, rightTop, tipTop);
  b.Quad(leftBot, tipBot, tipTop, leftTop);
  b.Quad(rightBot, leftBot, leftTop, rightTop);
  return b.Build("Arrow");
}

std::shared_ptr<Mesh> BuildCoin() {
  constexpr float kRadius = 0.25f;
  constexpr float kHalf = 0.03f;
  constexpr int kSegments = 16;
  MeshBuilder b(2);
  // The coin's axis is +Z: lathe about +Y, then turn +Y onto +Z.
  const Quaternion face = Quaternion::FromToRotation(Vector3::up(), Vector3::forward());
  // Lathe heights 0 to 0.06 land on z from -0.03 to 0.03, which centres the coin on the origin.
  const Vector3 back{0, 0, -kHalf};
  // Edge and faces are separate lathes because they go to different sub-meshes: 1 for the edge and
  // raised rings, 0 for the faces, as CoinMaterials lists them.
  b.SubMesh(1).Paint(Color::white()).Lathe({{kRadius, 0}, {kRadius, 2 * kHalf}}, back, face, kSegments);
  b.SubMesh(0).Lathe({{0, 0}, {kRadius, 0}}, back, face, kSegments);
  // This profile runs from the edge in to the axis, the reverse of the other face, so that the two
  // face opposite ways.
  b.Lathe({{kRadius, 2 * kHalf}, {0, 2 * kHalf}}, back, face, kSegments);
  // Raised rings just proud of each face, for the minted look.
  b.SubMesh(1);
  b.Lathe({{0.17f, 2 * kHalf}, {0.2f, 2 * kHalf}, {0.2f, 2 * kHalf + 0.012f}, {0.17f, 2 * kHalf + 0.012f}}, back, face,
          kSegments, true);
  b.Lathe({{0.17f, -0.012f}, {0.2f, -0.012f}, {0.2f, 0}, {0.17f, 0}}, back, face, kSegments, true);
  return b.Build("Coin");
}

// Makes a flat square grid centred on the origin, with uv from 0 to 1 across it. With 2 cells a
// side there are 9 vertices and 8 triangles.
std::shared_ptr<Mesh> BuildWaterPlane(float size, int cells) {
  size = std::max(size, 0.01f);
  // At least one cell is needed, as u and v divide by the count; the upper limit bounds the size
  // of the mesh.
  cells = std::clamp(cells, 1, 256);
  const int side = cells + 1;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(cells);
      const float v = static_cast<float>(z) / static_cast<float>(cells);
      vertices.push_back({(u - 0.5f) * size, 0, (v - 0.5f) * size});
      normals.push_back(Vector3::up());
      uv.push_back({u, v});
      colors.push_back(Color::white());
    }
  }
  std::vector<int> triangles;
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      // Vertices lie row by row, so adding `side` steps one row along z. With side 3, the cell at
      // x 0, z 1 has a = 3, b = 4, c = 6 and d = 7. Both triangles share the diagonal a to d and
      // are ordered to face up, like the normals.
      const int a = z * side + x;
      const int b = a + 1;
      const int c = a + side;
      const int d = c + 1;
      triangles.insert(triangles.end(), {a, c, d, a, d, b});
    }
  }
  auto mesh = std::make_shared<Mesh>(fmt::format("Water {:.1f}/{}", size, cells));
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUV(std::move(uv));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> CrownMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Crown", [] { return BuildCrown(); });
}
std::shared_ptr<Mesh> ArrowMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Arrow", [] { return BuildArrow(); });
}
std::shared_ptr<Mesh> CoinMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Coin", [] { return BuildCoin(); });
}
std::shared_ptr<Mesh> WaterPlaneMesh(Engine& engine, float size, int cells) {
  // The key holds the size to three decimals, so sizes that differ by less can share a mesh. It
  // uses the arguments before BuildWaterPlane clamps them: 0 cells and 1 cell get separate entries
  // of the same shape.
  return ContentCache::Of(engine).Get<Mesh>(fmt::format("Water {:.3f}/{}", size, cells),
                                          [&] { return BuildWaterPlane(size, cells); });
}

std::vector<std::shared_ptr<Material>> CrownMaterials(Engine& engine) {
  return {SharedMaterial(engine, "Gold", palette::CoinGold), SharedMaterial(engine, "Gems", Color::white())};
}
// "Gold" is the same cached material as the crown's, so both calls must pass the same colour;
// otherwise whichever ran first would decide it for both.
std::vector<std::shared_ptr<Material>> CoinMaterials(Engine& engine) {
  return {SharedMaterial(engine, "Gold", palette::CoinGold), SharedMaterial(engine, "Gold Rim", palette::CoinRim)};
}
std::shared_ptr<Material> ArrowMaterial(Engine& engine) {
  return SharedMaterial(engine, "Arrow", palette::Yellow, ShaderKind::Unlit);
}
// Goes to the cache directly because SharedMaterial sets only colour and shader. The liquid's
// alpha is ignored in favour of 0.85, so the key needs only the three colour channels.
std::shared_ptr<Material> WaterMaterial(Engine& engine, Color liquid) {
  const std::string name = fmt::format("Water {:.3f} {:.3f} {:.3f}", liquid.r, liquid.g, liquid.b);
  return ContentCache::Of(engine).Get<Material>(name, [&] {
    auto material = std::make_shared<Material>(name, Color{liquid.r, liquid.g, liquid.b, 0.85f});
    material->SetShader(ShaderKind::Water);
    material->SetTransparent(true);
    material->SetFloat("_WaveHeight", 0.15f);
    material->SetFloat("_WaveSpeed", 1.0f);
    return material;
  });
}

namespace {
constexpr Color kLeaf = palette::Hex(0x4CBF4A);
constexpr Color kLeafLight = palette::Hex(0x6FD66A);
constexpr Color kStone = palette::Hex(0xB9B3A8);
constexpr Color kStoneDark = palette::Hex(0x9A9389);
}  // namespace

std::shared_ptr<Mesh> BushMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Bush", [] {
    MeshBuilder b;
    // Each of the three flattened balls reaches slightly below y = 0, so the bush meets level
    // ground without a gap.
    b.Paint(kLeaf).Sphere({0, 0.28f, 0}, 0.38f, 9, 6, {1, 0.8f, 1});
    b.Paint(kLeafLight).Sphere({0.3f, 0.22f, 0.1f}, 0.26f, 8, 5, {1, 0.85f, 1});
    b.Paint(kLeaf).Sphere({-0.28f, 0.2f, -0.06f}, 0.24f, 8, 5, {1, 0.85f, 1});
    return b.Build("Bush");
  });
}

std::shared_ptr<Mesh> FlowersMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Flowers", [] {
    MeshBuilder b;
    const std::array<Color, 4> petals{palette::White, palette::Yellow, palette::Pink, palette::Purple};
    for (int i = 0; i < 7; ++i) {
      // A step of 2.4 radians is close to the golden angle, about 137.5 degrees, which spreads the
      // stems without lining them up in rows.
      const float a = static_cast<float>(i) * 2.4f;
      const float r = 0.12f + 0.06f * static_cast<float>(i % 3);
      // With the doubling, stems stand 0.24, 0.36 or 0.48 from the middle. Flower 4, for example,
      // stands 0.36 out, is 0.16 tall and has white petals. Nothing is random, so the patch is the
      // same on every build.
      const Vector3 at{std::cos(a) * r * 2, 0, std::sin(a) * r * 2};
      const float height = 0.16f + 0.05f * static_cast<float>(i % 2);
      b.Paint(kLeaf).Cylinder(at, at + Vector3{0, height, 0}, 0.015f, 4);
      b.Paint(petals[static_cast<std::size_t>(i) % petals.size()])
          .Sphere(at + Vector3{0, height, 0}, 0.06f, 6, 4);
    }
    return b.Build("Flowers");
  });
}

std::shared_ptr<Mesh> RockMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Rock", [] {
    MeshBuilder b;
    // Flattened to 0.6, the ball spans y from about -0.1 to 0.34, so the stone looks bedded in the
    // ground; the smaller one beside it is sunk too.
    b.Paint(kStone).Sphere({0, 0.12f, 0}, 0.36f, 7, 4, {1.2f, 0.6f, 0.9f});
    b.Paint(kStoneDark).Sphere({0.3f, 0.08f, 0.12f}, 0.2f, 6, 4, {1, 0.7f, 1});
    return b.Build("Rock");
  });
}

}  // namespace content
