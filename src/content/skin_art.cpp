/*
 * Turns the table of character looks into meshes, characters and shop pictures. A look's index
 * picks its row; BeanData or StickData makes the geometry with the colours painted into the
 * vertices, and MeshData::Build lays out the sub-meshes in the order the caller's material slots
 * expect. CreateSkinnedCharacter puts such a mesh on the shared rig with materials in the matching
 * order. Pictures come from a small software renderer that projects, shades, outlines and scales
 * down a mesh, so they need no graphics device. Meshes and pictures are cached by the look's name.
 */
#include "content/skin_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "content/materials.h"
#include "content/palette.h"
#include "platform/core/content_cache.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/skinned_mesh_renderer.h"

using namespace platform;

namespace content {

namespace {

// Bone numbers written into the vertices, so their order must match the bones of the rig that
// CharacterRig returns.
enum BeanBone { kBody, kHead, kArmL, kArmR, kLegL, kLegR };

// The stick colours the Stickman family is sold in, in their material order.
constexpr std::array<Color, 4> kStickColors{palette::White, palette::BadgeRed, palette::PrimaryGreen,
                                            palette::Orange};

// A mesh taken apart for merging. The five vertex lists run in parallel and must stay equally
// long; the triangle lists are kept by role, 0 skin, 1 trim and 2 face, whatever slot order is
// asked for later.
struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<int> bones;
  std::array<std::vector<int>, 3> triangles;

  void Append(const Mesh& mesh, int subMesh, Vector3 offset, int bone) {
    // Taken before the new vertices go in, since the added mesh counts its own from 0: with 100
    // vertices already here, its triangle 0, 1, 2 becomes 100, 101, 102.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < mesh.vertexCount(); ++i) {
      const auto at = static_cast<std::size_t>(i);
      vertices.push_back(mesh.vertices()[at] + offset);
      // Missing normals, colours or UVs get a stand-by value for each vertex, which keeps the
      // lists in step.
      normals.push_back(mesh.normals().empty() ? Vector3::up() : mesh.normals()[at]);
      colors.push_back(mesh.colors().empty() ? Color::white() : mesh.colors()[at]);
      uv.push_back(mesh.uv().empty() ? Vector2{} : mesh.uv()[at]);
      // The whole piece hangs on one bone, so it moves rigidly with it.
      bones.push_back(bone);
    }
    for (int t : mesh.triangles()) triangles[static_cast<std::size_t>(subMesh)].push_back(base + t);
  }

  std::shared_ptr<Mesh> Build(const std::string& name, SkinSlots order) const {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUV(uv);
    mesh->SetBoneIndices(bones);
    mesh->SetSubMeshCount(3);
    // Just the first two slots trade places; the face stays in slot 2. CreateSkinnedCharacter has
    // to order its materials the same way, or skin and trim would swap materials.
    const bool skinFirst = order == SkinSlots::SkinFirst;
    mesh->SetTriangles(triangles[skinFirst ? 0 : 1], 0);
    mesh->SetTriangles(triangles[skinFirst ? 1 : 0], 1);
    mesh->SetTriangles(triangles[2], 2);
    mesh->RecalculateBounds();
    return mesh;
  }
};

// The bean in the look's colours: the white body and trim of the character mesh are painted
// through, the parts follow the head.
MeshData BeanData(const SkinLook& look) {
  const std::shared_ptr<Mesh> bean = BuildCharacterMesh();
  MeshData data;
  data.vertices = bean->vertices();
  data.normals = bean->normals();
  // White where the mesh has no colours, so that the multiplication below yields the plain paint.
  data.colors =
      bean->colors().empty() ? std::vector<Color>(data.vertices.size(), Color::white()) : bean->colors();
  data.uv = bean->uv();
  data.bones = bean->boneIndices();
  const std::array<Color, 2> paint{look.body, look.trim};
  for (int sub = 0; sub < 3; ++sub) {
    const std::vector<int>& tris = bean->GetTriangles(sub);
    data.triangles[static_cast<std::size_t>(sub)] = tris;
    // The face keeps the colours it was modelled with, whatever the look.
    if (sub == kFaceSubMesh) continue;
    // Triangles share vertices, and without this mark a shared one would be multiplied again each
    // time: a channel of 0.5 met by three triangles would end at 0.125. The marks start afresh for
    // each sub-mesh, so body and trim must not share vertices.
    std::vector<bool> painted(data.colors.size(), false);
    for (int v : tris) {
      const auto at = static_cast<std::size_t>(v);
      if (painted[at]) continue;
      painted[at] = true;
      // Multiplying keeps darker shading in the mesh, while a white vertex takes the paint as it
      // is.
      data.colors[at] = data.colors[at] * paint[static_cast<std::size_t>(sub == kBodySubMesh ? 0 : 1)];
    }
  }
  for (const SkinPart& part : look.parts) {
    // Parts go in after the painting, so they keep their own colours instead of being tinted by
    // the trim. They are placed relative to the head's centre and drawn with the accent slot.
    data.Append(*BuildPartMesh(part.kind, part.color), kAccentSubMesh, kBeanHeadCentre, kHead);
  }
  return data;
}

// A stick figure built about the bean's bone pivots, so that it poses on the bean's rig: the
// shoulders stand at the arms' pivot height and the hips at the legs', so a swing turns a limb
// about its own joint. Narrow and with thick lines and a big head, it reads as a stick figure from
// the game camera rather than as a spread of thin bars.
MeshData StickData(const SkinLook& look) {
  constexpr float kLine = 0.042f;
  constexpr float kJoint = 0.055f;
  constexpr float kShoulderY = 0.5f;
  constexpr float kHipY = 0.2f;
  MeshBuilder b(3);
  const Color c = look.body;
  // SubMesh, Paint and Bone stay in force until set again, so the order of these calls decides
  // where the following shapes belong.
  b.SubMesh(0).Paint(c).Bone(kBody);
  b.Cylinder({0, kHipY, 0}, {0, kShoulderY, 0}, kLine, 8);
  b.Cylinder({-0.1f, kShoulderY, 0}, {0.1f, kShoulderY, 0}, kLine, 8);
  b.Cylinder({-0.07f, kHipY, 0}, {0.07f, kHipY, 0}, kLine, 8);
  b.SubMesh(1).Paint(look.trim).Bone(kBody);
  b.Sphere({0, kHipY, 0}, kJoint, 8, 4);
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 shoulder{0.1f * side, kShoulderY, 0};
    const Vector3 elbow{0.16f * side, 0.37f, 0.02f};
    const Vector3 hand{0.2f * side, 0.25f, 0.05f};
    // The left limbs are the ones on the -x side.
    b.SubMesh(0).Paint(c).Bone(side < 0 ? kArmL : kArmR);
    b.Cylinder(shoulder, elbow, kLine, 8);
    b.Cylinder(elbow, hand, kLine, 8);
    // Bone is not set here on purpose: the shoulder and hand balls stay on the arm's bone and
    // swing with it.
    b.SubMesh(1).Paint(look.trim);
    b.Sphere(shoulder, kJoint, 8, 4);
    b.Sphere(hand, kJoint * 1.2f, 8, 4);
    const Vector3 hip{0.07f * side, kHipY, 0};
    const Vector3 knee{0.09f * side, 0.11f, 0.02f};
    // The foot's centre is at 0.055 and its ball is 0.055 * 1.2 * 0.7 = 0.046 high from centre to
    // sole, so it ends just above the ground.
    const Vector3 foot{0.1f * side, kJoint, 0.03f};
    b.SubMesh(0).Paint(c).Bone(side < 0 ? kLegL : kLegR);
    b.Cylinder(hip, knee, kLine, 8);
    b.Cylinder(knee, foot, kLine, 8);
    b.SubMesh(1).Paint(look.trim);
    b.Sphere(foot, kJoint * 1.2f, 8, 4, {1.0f, 0.7f, 1.5f});
  }
  b.SubMesh(0).Paint(c).Bone(kHead);
  // The neck begins at 0.46, inside the torso that ends at 0.5, so the two overlap although they
  // follow different bones.
  b.Cylinder({0, 0.46f, 0}, {0, 0.5f, 0}, kLine, 8);
  b.Sphere(kBeanHeadCentre, 0.16f, 12, 7);
  b.SubMesh(2).Bone(kHead);
  for (float side : {-1.0f, 1.0f}) {
    // The eye's centre is about 0.148 from the head's centre, just under the surface at 0.16, so
    // part of the ball bulges out.
    const Vector3 eye = kBeanHeadCentre + Vector3{0.065f * side, 0.03f, 0.13f};
    b.Paint(palette::White).Sphere(eye, 0.05f, 8, 5);
    // The pupil reaches 0.035 + 0.027 = 0.062 forward of the eye's centre, past the white's 0.05,
    // and so shows in front of it.
    b.Paint(palette::Ink).Sphere(eye + Vector3{0, 0, 0.035f}, 0.027f, 6, 4);
  }
  b.Paint(palette::Ink).Sphere(kBeanHeadCentre + Vector3{0, -0.07f, 0.14f}, 0.03f, 8, 3, {1.3f, 0.45f, 0.5f});
  const std::shared_ptr<Mesh> built = b.Build(look.meshName);
  // Taken apart again so that Build can apply the slot order just as it does for the bean.
  MeshData data;
  data.vertices = built->vertices();
  data.normals = built->normals();
  data.colors = built->colors();
  data.uv = built->uv();
  data.bones = built->boneIndices();
  for (int sub = 0; sub < 3; ++sub) data.triangles[static_cast<std::size_t>(sub)] = built->GetTriangles(sub);
  return data;
}

// --- Pictures ---------------------------------------------------------------------------------

struct Canvas {
  int size;
  std::vector<float> depth;
  std::vector<Color> color;
  std::vector<bool> covered;
  explicit Canvas(int n)
      : size(n),
        depth(static_cast<std::size_t>(n * n), -1e9f),
        color(static_cast<std::size_t>(n * n)),
        covered(static_cast<std::size_t>(n * n), false) {}
};

// Twice the signed area of the triangle a, b, (x, y); the sign tells on which side of the line a-b
// the point lies.
float Edge(Vector3 a, Vector3 b, float x, float y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Fills one triangle in a flat colour with a depth test. Dividing by the signed area makes the
// weights positive inside for either winding. For corners (0,0), (4,0), (0,4) the area value is
// 16, and the sample at (0.5, 0.5) gets weights 0.75, 0.125 and 0.125.
void Fill(Canvas& canvas, Vector3 a, Vector3 b, Vector3 c, Color color) {
  const float area = Edge(a, b, c.x, c.y);
  // Triangles seen edge-on cover nothing and would divide by zero.
  if (std::fabs(area) < 1e-6f) return;
  // The box is cut to the canvas, so corners outside it cannot index past the arrays.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(canvas.size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(canvas.size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float w0 = Edge(b, c, px, py) / area;
      const float w1 = Edge(c, a, px, py) / area;
      const float w2 = 1.0f - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float z = w0 * a.z + w1 * b.z + w2 * c.z;
      const auto at = static_cast<std::size_t>(y * canvas.size + x);
      // At equal depth the triangle drawn first stays.
      if (z <= canvas.depth[at]) continue;
      canvas.depth[at] = z;
      canvas.color[at] = color;
      canvas.covered[at] = true;
    }
  }
}

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Renders the mesh to size x size RGBA bytes, at two samples per pixel each way. `tints` holds one
// colour per sub-mesh, and sub-meshes beyond its end count as white.
std::vector<std::uint8_t> PaintPicture(const Mesh& mesh, const std::vector<Color>& tints, int size) {
  constexpr int kSamples = 2;
  const int n = size * kSamples;
  // Seen from the front, turned a little so that the side of the hats shows, looking down a bit.
  const Quaternion view = Quaternion::Euler(12, 0, 0) * Quaternion::Euler(0, 200, 0);
  const Vector3 light = Vector3{-0.45f, 0.75f, -0.5f}.normalized();
  std::vector<Vector3> seen(mesh.vertices().size());
  Vector3 low{1e9f, 1e9f, 1e9f};
  Vector3 high{-1e9f, -1e9f, -1e9f};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Negating x and z below is another half turn, so of the 200 degrees a turn of 20 remains; it
    // also makes larger z mean nearer, as Fill expects.
    const Vector3 p = view * mesh.vertices()[i];
    // Viewed from +Z looking back, +X falls on the left of the picture.
    seen[i] = {-p.x, p.y, -p.z};
    low = Vector3::Min(low, seen[i]);
    high = Vector3::Max(high, seen[i]);
  }
  // The longer side fills the picture less 8% at each edge: at size 100 there are 200 samples, and
  // 168 of them hold the figure. An empty or single-point mesh gets scale 1 instead of a division
  // by zero.
  const float extent = std::max(high.x - low.x, high.y - low.y);
  const float margin = 0.08f * static_cast<float>(n);
  const float scale = extent > 0 ? (static_cast<float>(n) - 2 * margin) / extent : 1.0f;
  const Vector3 centre = (low + high) * 0.5f;
  auto toPixel = [&](Vector3 p) {
    // The y axis is turned over because picture rows run downwards; z passes through unscaled, as
    // it is used for comparing depths alone.
    return Vector3{(p.x - centre.x) * scale + static_cast<float>(n) / 2,
                   static_cast<float>(n) / 2 - (p.y - centre.y) * scale, p.z};
  };
  Canvas canvas(n);
  for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
    const Color tint =
        static_cast<std::size_t>(sub) < tints.size() ? tints[static_cast<std::size_t>(sub)] : Color::white();
    const std::vector<int>& tris = mesh.GetTriangles(sub);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
      const auto ia = static_cast<std::size_t>(tris[t]);
      const auto ib = static_cast<std::size_t>(tris[t + 1]);
      const auto ic = static_cast<std::size_t>(tris[t + 2]);
      Vector3 normal = Vector3::Cross(seen[ib] - seen[ia], seen[ic] - seen[ia]).normalized();
      // Turning the normal to the viewer lights a triangle the same whichever way it is wound.
      if (normal.z < 0) normal = -normal;
      // Brightness runs from 0.62 facing away from the light to 1.07 facing it; Byte later cuts
      // off what exceeds 1. The light's x and z are negated like the vertices', which puts it at
      // the upper right in front.
      const float lit =
          0.62f + 0.45f * std::max(0.0f, Vector3::Dot(normal, Vector3{-light.x, light.y, -light.z}));
      // The first corner's colour stands for the whole triangle, so blends across a triangle do
      // not show.
      const Color vertex = mesh.colors().empty() ? Color::white() : mesh.colors()[ia];
      const Color shaded = vertex * tint * lit;
      Fill(canvas, toPixel(seen[ia]), toPixel(seen[ib]), toPixel(seen[ic]), shaded);
    }
  }
  // A dark rim around the figure, a few samples wide: a max filter of the coverage each way.
  constexpr int kRim = 5;
  // Two passes, first along rows and then along columns, grow the cover by a square of 11 x 11
  // samples with at most 22 looks per sample rather than 121. Five samples make 2.5 pixels, which
  // the margin can hold from size 32 upwards, where it is 5.12 samples.
  std::vector<bool> across(canvas.covered.size(), false);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      for (int d = -kRim; d <= kRim && !across[static_cast<std::size_t>(y * n + x)]; ++d) {
        const int sx = x + d;
        if (sx >= 0 && sx < n && canvas.covered[static_cast<std::size_t>(y * n + sx)])
          across[static_cast<std::size_t>(y * n + x)] = true;
      }
    }
  }
  std::vector<bool> rim(canvas.covered.size(), false);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      for (int d = -kRim; d <= kRim && !rim[static_cast<std::size_t>(y * n + x)]; ++d) {
        const int sy = y + d;
        if (sy >= 0 && sy < n && across[static_cast<std::size_t>(sy * n + x)])
          rim[static_cast<std::size_t>(y * n + x)] = true;
      }
    }
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, bl = 0, alpha = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const auto at = static_cast<std::size_t>((y * kSamples + sy) * n + x * kSamples + sx);
          // The figure goes before the rim, since covered samples are marked in `rim` too.
          if (canvas.covered[at]) {
            r += canvas.color[at].r;
            g += canvas.color[at].g;
            bl += canvas.color[at].b;
            alpha += 1;
          } else if (rim[at]) {
            r += palette::Ink.r;
            g += palette::Ink.g;
            bl += palette::Ink.b;
            alpha += 1;
          }
        }
      }
      const auto out = static_cast<std::size_t>((y * size + x) * 4);
      if (alpha > 0) {
        // Colour is averaged over the filled samples alone, while alpha counts all four. Two white
        // samples of four give white at alpha 128, with no dark fringe from the empty ones.
        pixels[out] = Byte(r / alpha);
        pixels[out + 1] = Byte(g / alpha);
        pixels[out + 2] = Byte(bl / alpha);
      }
      pixels[out + 3] = Byte(alpha / (kSamples * kSamples));
    }
  }
  return pixels;
}

}  // namespace

// The looks in a fixed order: callers pick one by index, so inserting or moving a row changes what
// an existing index means. Names serve as cache keys and must be unique. The table is built on the
// first call and lives until the program ends, so references into it stay good.
const std::vector<SkinLook>& SkinLooks() {
  using namespace palette;
  using enum PartKind;
  static const std::vector<SkinLook> looks{
      {"blue_buddy", SkinFigure::Bean, PlayerBlue, SkyHorizon, {{Cap, Yellow}}},
      {"bandit", SkinFigure::Bean, Hex(0x6B7A99), Hex(0x3A3F55), {{Mask, Ink}, {Bandana, BadgeRed}}},
      {"pink_pop", SkinFigure::Bean, Pink, White, {{Bow, Purple}}},
      {"orange_zest", SkinFigure::Bean, Orange, Yellow, {{HairTuft, Lava}}},
      {"purple_party", SkinFigure::Bean, Purple, Yellow, {{PartyHat, Teal}}},
      {"teal_ninja", SkinFigure::Bean, Teal, DarkWater, {{Headband, Ink}, {Mask, DarkWater}}},
      {"sunny_sprout", SkinFigure::Bean, Yellow, Orange, {{Sprout, Grass}}},
      {"snow_bunny", SkinFigure::Bean, White, Pink, {{BunnyEars, White}}},
      {"lava_gent", SkinFigure::Bean, Lava, Ink, {{TopHat, Ink}}},
      {"slime_hero", SkinFigure::Bean, Slime, Teal, {{Mask, BadgeRed}}},
      {"kitty", SkinFigure::Bean, Hex(0xFFB86B), Hex(0xFFF1DC), {{CatEars, Hex(0xFFB86B)}}},
      {"zombie", SkinFigure::Bean, Hex(0x8DBF6E), Hex(0x6B4F3A), {{Stitches, Hex(0x3E5C2E)}}},
      {"little_devil", SkinFigure::Bean, BadgeRed, Ink, {{Horns, Hex(0xFFE9A8)}}},
      {"viking", SkinFigure::Bean, Hex(0xF2C09B), Hex(0x8B5A2B), {{VikingHelmet, Hex(0xA7B1C2)}}},
      {"space_alien", SkinFigure::Bean, Hex(0xB8F2E6), Purple, {{Antennae, Yellow}}},
      {"royal", SkinFigure::Bean, DarkWater, CoinGold, {{Crown, CoinGold}}},
      {"stickman_white", SkinFigure::Stick, kStickColors[0], palette::Shade(kStickColors[0], -0.15f), {}},
      {"stickman_red", SkinFigure::Stick, kStickColors[1], palette::Shade(kStickColors[1], -0.15f), {}},
      {"stickman_green", SkinFigure::Stick, kStickColors[2], palette::Shade(kStickColors[2], -0.15f), {}},
      {"stickman_orange", SkinFigure::Stick, kStickColors[3], palette::Shade(kStickColors[3], -0.15f), {}},
  };
  return looks;
}

std::shared_ptr<Mesh> BuildSkinMesh(const SkinLook& look, SkinSlots order) {
  return (look.figure == SkinFigure::Bean ? BeanData(look) : StickData(look)).Build(look.meshName, order);
}

std::shared_ptr<Mesh> SkinMesh(Engine& engine, int look, SkinSlots order) {
  // at() throws std::out_of_range for an index outside the table; a negative one turns into a huge
  // number and is caught as well.
  const SkinLook& chosen = SkinLooks().at(static_cast<std::size_t>(look));
  return ContentCache::Of(engine).Get<Mesh>(
      fmt::format("Skin {} {}", chosen.meshName, order == SkinSlots::SkinFirst ? "skin first" : "trim first"),
      [&] { return BuildSkinMesh(chosen, order); });
}

GameObject& CreateSkinnedCharacter(Engine& engine, int look, SkinSlots order, Transform* parent) {
  Engine::BuildScope scope(engine);
  GameObject& character = engine.CreateGameObject(SkinLooks().at(static_cast<std::size_t>(look)).meshName);
  if (parent) character.transform().SetParent(parent, false);
  auto& renderer = character.AddComponent<SkinnedMeshRenderer>();
  renderer.SetSharedMesh(SkinMesh(engine, look, order));
  renderer.SetRig(CharacterRig(engine));
  const bool skinFirst = order == SkinSlots::SkinFirst;
  // Same order as the sub-meshes made for this `order`, face last. The materials are white because
  // the look's colours are already in the vertices.
  renderer.SetSharedMaterials({skinFirst ? SkinMaterial(engine) : TrimMaterial(engine),
                               skinFirst ? TrimMaterial(engine) : SkinMaterial(engine),
                               SharedMaterial(engine, "Face", Color::white())});
  return character;
}

std::shared_ptr<Material> SkinMaterial(Engine& engine) {
  return SharedMaterial(engine, "Skin", Color::white());
}
std::shared_ptr<Material> TrimMaterial(Engine& engine) {
  return SharedMaterial(engine, "Skin Trim", Color::white());
}
// Multiplied with the vertex colours, this keeps about 0.94 of green but 0.84 of red and 0.76 of
// blue, so a look turns greenish yet stays recognisable.
std::shared_ptr<Material> ZombieSkinMaterial(Engine& engine) {
  return SharedMaterial(engine, "Zombie Skin", palette::Hex(0xD6EFC2));
}
// One material per stick colour, in the order of kStickColors, so index i here is the colour of
// the i-th Stickman row in SkinLooks.
std::vector<std::shared_ptr<Material>> StickmanMaterials(Engine& engine) {
  std::vector<std::shared_ptr<Material>> materials;
  for (std::size_t i = 0; i < kStickColors.size(); ++i) {
    materials.push_back(SharedMaterial(engine, fmt::format("Stickman {}", i), kStickColors[i]));
  }
  return materials;
}

// Paints anew on each call; callers that show a picture repeatedly should keep the sprite.
std::shared_ptr<Sprite> BuildMeshPicture(const Mesh& mesh, const std::vector<Color>& tints, int size) {
  return std::make_shared<Sprite>(mesh.name() + " picture", size, size, PaintPicture(mesh, tints, size));
}

std::shared_ptr<Sprite> SkinPicture(Engine& engine, int look) {
  const SkinLook& chosen = SkinLooks().at(static_cast<std::size_t>(look));
  // Two caches work together: the sprite belongs to one engine, while the painted bytes are kept
  // once for the whole program, so a second engine skips the slow rendering.
  return ContentCache::Of(engine).Get<Sprite>("Skin picture " + chosen.meshName, [&] {
    static std::mutex guard;
    static std::map<std::string, std::vector<std::uint8_t>> painted;
    // Held while painting too, so that engines on different threads neither disturb the map nor
    // paint the same look twice.
    std::lock_guard lock(guard);
    auto at = painted.find(chosen.meshName);
    if (at == painted.end()) {
      std::vector<std::uint8_t> pixels;
      if (chosen.figure == SkinFigure::Stick) {
        // The plain stick mesh carries no look of its own, so the body colour comes in as the tint
        // of sub-mesh 0.
        pixels = PaintPicture(*BuildStickFigureMesh(), {chosen.body}, kSkinPictureSize);
      } else {
        // No tints are needed, as the vertices already carry the look's colours.
        pixels = PaintPicture(*BuildSkinMesh(chosen, SkinSlots::SkinFirst), {}, kSkinPictureSize);
      }
      at = painted.emplace(chosen.meshName, std::move(pixels)).first;
    }
    return std::make_shared<Sprite>(chosen.meshName, kSkinPictureSize, kSkinPictureSize, at->second);
  });
}

}  // namespace content
