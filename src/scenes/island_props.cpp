#include "scenes/island_props.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "content/materials.h"
#include "platform/core/content_cache.h"
#include "platform/render/mesh_builder.h"
#include "content/palette.h"
#include "content/tile_art.h"
#include "scenes/scene_kit.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

constexpr Color kLeaf = palette::Hex(0x4CBF4A);
constexpr Color kLeafLight = palette::Hex(0x6FD66A);
constexpr Color kStone = palette::Hex(0xB9B3A8);
constexpr Color kStoneDark = palette::Hex(0x9A9389);

std::shared_ptr<Mesh> BushMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Bush", [] {
    MeshBuilder b;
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
      const float a = static_cast<float>(i) * 2.4f;
      const float r = 0.12f + 0.06f * static_cast<float>(i % 3);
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
    b.Paint(kStone).Sphere({0, 0.12f, 0}, 0.36f, 7, 4, {1.2f, 0.6f, 0.9f});
    b.Paint(kStoneDark).Sphere({0.3f, 0.08f, 0.12f}, 0.2f, 6, 4, {1, 0.7f, 1});
    return b.Build("Rock");
  });
}

void Place(Engine& engine, const char* name, const std::shared_ptr<Mesh>& mesh, Vector3 at, float yaw,
           float scale) {
  Prop(engine, name, mesh, {SharedMaterial(engine, "Prop Vertex Colour", palette::White)}, at,
       Vector3::one() * scale)
      .transform()
      .SetEulerAngles({0, yaw, 0});
}

Vector3 OnRing(Vector3 centre, float radius, float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  return centre + Vector3{std::sin(r), 0, std::cos(r)} * radius;
}

}  // namespace

void DressIsland(Engine& engine, Vector3 centre, float radius) {
  // Bushes and rocks stand on the outer band of grass, beyond where bots are turned back.
  for (int i = 0; i < 10; ++i) {
    const float angle = 36.0f * static_cast<float>(i) + 11.0f * static_cast<float>(i % 3);
    const float r = radius * (0.84f + 0.03f * static_cast<float>(i % 2));
    if (i % 3 == 2) {
      Place(engine, "Rock", RockMesh(engine), OnRing(centre, r, angle), angle * 3, 1.1f);
    } else {
      Place(engine, "Bush", BushMesh(engine), OnRing(centre, r, angle), angle * 2,
            1.0f + 0.15f * static_cast<float>(i % 2));
    }
  }
  // Flower patches all over the grass, small enough to walk through without looking odd.
  for (int i = 0; i < 14; ++i) {
    const float angle = 51.4f * static_cast<float>(i);
    const float r = radius * (0.2f + 0.045f * static_cast<float>(i));
    Place(engine, "Flowers", FlowersMesh(engine), OnRing(centre, r, angle), angle, 1.2f);
  }
  // Small islands far off, lower and higher, so the sky is not empty.
  struct Islet {
    Vector3 offset;
    float radius;
    unsigned seed;
  };
  const std::array<Islet, 4> islets{{{{-26, -6, 30}, 4.0f, 7},
                                     {{24, -12, 42}, 5.5f, 11},
                                     {{-38, -18, 6}, 3.5f, 5},
                                     {{34, 2, 12}, 3.0f, 9}}};
  for (const Islet& islet : islets) {
    Prop(engine, "Far island", IslandMesh(engine, islet.radius, islet.radius * 0.8f, islet.seed),
         IslandMaterials(engine), centre + islet.offset);
    Place(engine, "Bush", BushMesh(engine), centre + islet.offset + Vector3{0.6f, 0, 0.4f}, 30, 1.6f);
  }
}

}  // namespace scenes
