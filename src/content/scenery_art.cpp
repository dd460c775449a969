/*
 * Builds the meshes and textures that dress an island from simple painted solids and small pixel
 * formulas. A Build function fills a MeshBuilder, where Paint sets the colour of the shapes that
 * come after it, and returns a fresh mesh. The Engine& forms hand the same function to the
 * ContentCache under a name, so that one result is shared per engine. The sign and the star face
 * -Z, and their flat faces wind clockwise as seen from there. Grass pixels depend on nothing but
 * the variant and the position.
 */
#include "content/scenery_art.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/palette.h"
#include "platform/core/content_cache.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/mesh_builder.h"

using namespace platform;

namespace content {

namespace {
constexpr Color kWood = palette::Hex(0xC7925B);
constexpr Color kWoodDark = palette::Hex(0xA8743F);
constexpr Color kGlow = palette::Hex(0xFFE89A);

// A flat star outline in the x-y plane: `points` outer tips, front face towards -Z.
void StarPrism(MeshBuilder& b, Vector3 centre, float outer, float inner, float thickness, int points) {
  // Tips and notches alternate, so a five-pointed star has ten rim points, 36 degrees apart.
  const int n = points * 2;
  std::vector<Vector3> rim;
  for (int i = 0; i < n; ++i) {
    // Sine on x and cosine on y put point 0 at the top, at (0, outer), and step towards +x from
    // there.
    const float a = static_cast<float>(i) * Mathf::PI / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    rim.push_back({std::sin(a) * r, std::cos(a) * r, 0});
  }
  const Vector3 front{0, 0, -thickness / 2};
  const Vector3 back{0, 0, thickness / 2};
  // Each step adds a front wedge, a back wedge and a side wall between rim point i and the next;
  // the modulo joins the last notch to the first tip.
  for (int i = 0; i < n; ++i) {
    const Vector3 p = rim[static_cast<std::size_t>(i)];
    const Vector3 q = rim[static_cast<std::size_t>((i + 1) % n)];
    b.Triangle(centre + front, centre + p + front, centre + q + front);
    // Swapping p and q reverses the winding, so that this wedge faces +Z.
    b.Triangle(centre + back, centre + q + back, centre + p + back);
    b.Quad(centre + p + front, centre + p + back, centre + q + back, centre + q + front);
  }
}
}  // namespace

std::shared_ptr<Mesh> BuildFanBlades() {
  MeshBuilder b;
  const std::array<Color, 4> colors{palette::Pink, palette::Yellow, palette::Teal, palette::Orange};
  for (int i = 0; i < 4; ++i) {
    const float degrees = 90.0f * static_cast<float>(i);
    const float a = degrees * Mathf::Deg2Rad;
    // Blade 1 gets along = (1, 0, 0), and its turn of -90 degrees about +Z swings the box's long y
    // side the same way, so position and rotation must change together. The 20 degree pitch is on
    // the right of the product and applies first, about the blade's own length.
    const Vector3 along{std::sin(a), std::cos(a), 0};
    // Each blade a little pitched, as a pinwheel's are, so that it catches the light as it turns.
    const Quaternion turn = Quaternion::AngleAxis(-degrees, Vector3::forward()) * Quaternion::AngleAxis(20, Vector3::up());
    // A blade 0.5 long centred 0.33 out reaches from 0.08 to 0.58, so its inner end starts under
    // the hub of radius 0.09.
    b.Paint(colors[static_cast<std::size_t>(i)]).Box(along * 0.33f, {0.24f, 0.5f, 0.03f}, turn);
  }
  b.Paint(palette::White).Sphere({0, 0, -0.03f}, 0.09f, 8, 5);
  return b.Build("Fan blades");
}

std::shared_ptr<Mesh> BuildFanPost() {
  MeshBuilder b;
  b.Paint(kWood).Cylinder({0, 0, 0}, {0, 2.4f, 0}, 0.07f, 6);
  // The axle begins inside the post and comes out to z = -0.16, well past the post's radius of
  // 0.07, to leave room for blades in front.
  b.Paint(kWoodDark).Cylinder({0, 2.4f, 0.02f}, {0, 2.4f, -0.16f}, 0.035f, 6);
  b.Paint(kWoodDark).Cylinder({0, 0, 0}, {0, 0.12f, 0}, 0.13f, 6);
  return b.Build("Fan post");
}

std::shared_ptr<Mesh> BuildSignBoard() {
  MeshBuilder b;
  b.Paint(palette::White).Box({0, 0, 0}, {1.8f, 1.0f, 0.1f});
  // The panel spans z = -0.06 to 0, so it stands 0.01 proud of the white board's face at -0.05 and
  // leaves a white border 0.09 wide.
  b.Paint(palette::SecondaryBlue).Box({0, 0, -0.03f}, {1.62f, 0.82f, 0.06f});
  // A white arrow pointing up, the way off the island being up and away.
  b.Paint(palette::Yellow);
  // Just in front of the panel's face at -0.06; on the same plane the two would flicker against
  // each other.
  const float z = -0.065f;
  b.Triangle({0, 0.32f, z}, {0.3f, 0.02f, z}, {-0.3f, 0.02f, z});
  b.Quad({-0.12f, -0.32f, z}, {-0.12f, 0.02f, z}, {0.12f, 0.02f, z}, {0.12f, -0.32f, z});
  // Two little balloons hold it up.
  b.Paint(palette::Pink).Sphere({-0.7f, 0.95f, 0}, 0.22f, 8, 6, {1, 1.15f, 1});
  b.Paint(palette::Purple).Sphere({0.7f, 0.95f, 0}, 0.22f, 8, 6, {1, 1.15f, 1});
  // The strings run from the balloons' undersides, at 0.95 - 0.22 * 1.15 = 0.697, down to the
  // board's top edge at 0.5.
  b.Paint(palette::White).Cylinder({-0.7f, 0.7f, 0}, {-0.7f, 0.5f, 0}, 0.012f, 3);
  b.Paint(palette::White).Cylinder({0.7f, 0.7f, 0}, {0.7f, 0.5f, 0}, 0.012f, 3);
  return b.Build("Sign board");
}

std::shared_ptr<Mesh> BuildLanternArch() {
  MeshBuilder b;
  b.Paint(kWood).Box({-1.2f, 1.4f, 0}, {0.18f, 2.8f, 0.18f});
  b.Paint(kWood).Box({1.2f, 1.4f, 0}, {0.18f, 2.8f, 0.18f});
  // The beam's underside is at 2.75, so it overlaps the posts' tops at 2.8 and no gap shows; the
  // pink strip then rests on its top at 2.95.
  b.Paint(kWoodDark).Box({0, 2.85f, 0}, {2.8f, 0.2f, 0.24f});
  b.Paint(palette::Pink).Box({0, 2.99f, 0}, {2.2f, 0.08f, 0.28f});
  return b.Build("Lantern arch");
}

// The origin is the hanging point and the whole lantern lies below it, so turning the mesh about
// its origin swings it from the hook.
std::shared_ptr<Mesh> BuildLantern() {
  MeshBuilder b;
  b.Paint(palette::Ink).Cylinder({0, 0, 0}, {0, -0.6f, 0}, 0.02f, 4);
  b.Paint(palette::BadgeRed).Cone({0, -0.7f, 0}, {0, -0.58f, 0}, 0.2f, 8);
  b.Paint(kGlow).Sphere({0, -0.95f, 0}, 0.26f, 10, 6, {1, 1.2f, 1});
  b.Paint(palette::BadgeRed).Cylinder({0, -1.2f, 0}, {0, -1.26f, 0}, 0.12f, 8);
  return b.Build("Lantern");
}

std::shared_ptr<Mesh> BuildStar() {
  MeshBuilder b;
  b.Paint(palette::CoinGold);
  StarPrism(b, {0, 0, 0}, 0.45f, 0.2f, 0.16f, 5);
  b.Paint(palette::White);
  // The small star is centred at -0.09 and 0.02 thick, so it sits on the gold front face at -0.08;
  // the back of the star stays plain gold.
  StarPrism(b, {0, 0, -0.09f}, 0.2f, 0.09f, 0.02f, 5);
  return b.Build("Star");
}

std::shared_ptr<Texture> BuildGrassTexture(int variant) {
  constexpr int kSize = 64;
  // A small fixed hash, so that the same speckles come out on every run.
  auto hash = [](int x, int y, int salt) {
    // The sums are unsigned so that overflow wraps in a defined way; signed overflow would be
    // undefined. The low 16 bits of the result are scaled to 0-1.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
  };
  // Shades stay close to white because the texture tints the material's colour rather than
  // replacing it.
  auto shade = [&](int x, int y) -> Color {
    switch (variant) {
      case 0: {
        // Broad diagonal bands, a touch darker and lighter, as a freshly mown lawn.
        const float band = 0.5f + 0.5f * std::sin(static_cast<float>(x + y) * Mathf::PI / 16.0f);
        const float v = 0.93f + 0.07f * band + 0.02f * (hash(x, y, 1) - 0.5f);
        return {v, v, v, 1};
      }
      case 1: {
        // Pale clover speckles and now and then a little yellow flower.
        const float n = hash(x / 2, y / 2, 2);
        if (n > 0.985f) return {1, 1, 0.55f, 1};
        const float v = n > 0.85f ? 1.0f : 0.94f + 0.03f * hash(x, y, 3);
        return {v, v, v, 1};
      }
      default: {
        // A warm, sunlit cast with soft patches.
        const float patch =
            0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(y) * 0.25f);
        const float v = 0.95f + 0.05f * patch;
        return {v, v * 0.97f, v * 0.82f, 1};
      }
    }
  };
  // Sized by kGrassTextureCount: raising the count without adding a name here leaves a null entry.
  static constexpr std::array<const char*, kGrassTextureCount> kNames{"Grass mown", "Grass clover", "Grass sunny"};
  auto texture = std::make_shared<Texture>(kNames[static_cast<std::size_t>(variant % kGrassTextureCount)], kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) texture->SetPixel(x, y, shade(x, y));
  }
  return texture;
}

std::shared_ptr<Mesh> FanBladesMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Fan blades", [] { return BuildFanBlades(); });
}
std::shared_ptr<Mesh> FanPostMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Fan post", [] { return BuildFanPost(); });
}
std::shared_ptr<Mesh> SignBoardMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Sign board", [] { return BuildSignBoard(); });
}
std::shared_ptr<Mesh> LanternArchMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Lantern arch", [] { return BuildLanternArch(); });
}
std::shared_ptr<Mesh> LanternMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Lantern", [] { return BuildLantern(); });
}
std::shared_ptr<Mesh> StarMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Star", [] { return BuildStar(); });
}
std::vector<std::shared_ptr<Texture>> GrassTextures(Engine& engine) {
  std::vector<std::shared_ptr<Texture>> textures;
  for (int variant = 0; variant < kGrassTextureCount; ++variant) {
    // The number in the key keeps the variants apart in the cache, and the position in the
    // returned list equals the variant.
    textures.push_back(ContentCache::Of(engine).Get<Texture>("Grass texture " + std::to_string(variant),
                                                             [variant] { return BuildGrassTexture(variant); }));
  }
  return textures;
}

}  // namespace content
