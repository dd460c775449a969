#include "scenes/island_props.h"

#include <array>
#include <cmath>
#include <string>

#include "content/materials.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "content/tile_art.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "scenes/scene_kit.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// One vertex-coloured prop standing on the grass, turned `yaw` degrees about its upright axis.
struct Planting {
  Vector3 at;
  float yaw = 0;
  float scale = 1;
};
void Place(Engine& engine, const char* name, const std::shared_ptr<Mesh>& mesh, const Planting& planting) {
  Prop(engine, name,
       {.mesh = mesh,
        .materials = {SharedMaterial(engine, "Prop Vertex Colour", palette::White)},
        .position = planting.at,
        .scale = Vector3::one() * planting.scale,
        .euler = {0, planting.yaw, 0}});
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
      Place(engine, "Rock", RockMesh(engine),
            {.at = OnRing(centre, r, angle), .yaw = angle * 3, .scale = 1.1f});
    } else {
      Place(engine, "Bush", BushMesh(engine),
            {.at = OnRing(centre, r, angle),
             .yaw = angle * 2,
             .scale = 1.0f + 0.15f * static_cast<float>(i % 2)});
    }
  }
  // Flower patches all over the grass, small enough to walk through without looking odd.
  for (int i = 0; i < 14; ++i) {
    const float angle = 51.4f * static_cast<float>(i);
    const float r = radius * (0.2f + 0.045f * static_cast<float>(i));
    Place(engine, "Flowers", FlowersMesh(engine),
          {.at = OnRing(centre, r, angle), .yaw = angle, .scale = 1.2f});
  }
  // Small islands far off, lower and higher, so the sky is not empty.
  struct Islet {
    Vector3 offset;
    float radius;
    unsigned seed;
  };
  const std::array<Islet, 4> islets{{{.offset = {-26, -6, 30}, .radius = 4.0f, .seed = 7},
                                     {.offset = {24, -12, 42}, .radius = 5.5f, .seed = 11},
                                     {.offset = {-38, -18, 6}, .radius = 3.5f, .seed = 5},
                                     {.offset = {34, 2, 12}, .radius = 3.0f, .seed = 9}}};
  for (const Islet& islet : islets) {
    Prop(engine, "Far island",
         {.mesh = IslandMesh(engine, islet.radius, islet.radius * 0.8f, islet.seed),
          .materials = IslandMaterials(engine),
          .position = centre + islet.offset});
    Place(engine, "Bush", BushMesh(engine),
          {.at = centre + islet.offset + Vector3{0.6f, 0, 0.4f}, .yaw = 30, .scale = 1.6f});
  }
}

}  // namespace scenes
