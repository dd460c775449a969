/*
 * Sets up arena scenery from small definition structs. The builders create objects through Prop or
 * CreateGameObject, place and scale them, then attach the component that moves them and copy the
 * definition's speeds and ranges into it. Once a builder returns, its work is done and the
 * component carries on alone. Two-part props hang the moving part under a parent, so that placing
 * the parent places both. RandomGrass differs in that it adds to an island that already exists.
 */
#include "scenes/scenery_props.h"

#include <cmath>

#include "content/materials.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "content/scenery_art.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/mesh_renderer.h"
#include "scenery/animate_object.h"
#include "scenery/cash_spin.h"
#include "scenery/frame_fans.h"
#include "scenery/side_sign_anim.h"
#include "scenery/terrain_color_randomizer.h"
#include "scenery/test.h"
#include "scenes/scene_kit.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {
// One named material serves the fans, signs, arches and stars. Its white tint is neutral, so the
// colours come from the mesh vertices.
std::shared_ptr<Material> VertexColour(Engine& engine) {
  return SharedMaterial(engine, "Prop Vertex Colour", palette::White);
}
}  // namespace

void SpinningCoins(Engine& engine, const CoinArcDef& def) {
  for (int i = 0; i < def.count; ++i) {
    // Both ends of the arc get a coin: five coins from -30 to 30 degrees stand at -30, -15, 0, 15
    // and 30. A single coin would divide by zero here, so it takes the middle of the arc instead.
    const float t = def.count > 1 ? static_cast<float>(i) / static_cast<float>(def.count - 1) : 0.5f;
    const float degrees = def.fromDegrees + (def.toDegrees - def.fromDegrees) * t;
    const float r = degrees * Mathf::Deg2Rad;
    GameObject& coin = Prop(engine, "Floating coin",
                            {.mesh = CoinMesh(engine),
                             .materials = CoinMaterials(engine),
                             .position = def.centre + Vector3{std::sin(r), 0, std::cos(r)} * def.radius,
                             .scale = Vector3::one() * def.scale,
                             // Each starts at its own angle, so that the row never shows one face.
                             .euler = {0, 37.0f * static_cast<float>(i), 0}});
    if (def.parent) {
      // The computed position is read before parenting and put back as the local position, because
      // with a parent given the arc's centre is meant in the parent's space.
      const Vector3 local = coin.transform().position();
      coin.transform().SetParent(def.parent, false);
      coin.transform().SetLocalPosition(local);
    }
    coin.AddComponent<Cash_Spin>();
  }
}

void FanPost(Engine& engine, const FanPostDef& def) {
  GameObject& post = Prop(engine, "Fan post",
                          {.mesh = FanPostMesh(engine),
                           .materials = {VertexColour(engine)},
                           .position = def.at,
                           .scale = Vector3::one() * def.scale,
                           .euler = {0, def.yaw, 0}});
  GameObject& blades =
      Prop(engine, "Fan blades", {.mesh = FanBladesMesh(engine), .materials = {VertexColour(engine)}});
  // As a child, the hub takes on the post's place, yaw and scale. The offset is in the post's
  // units, so at scale 2 the hub sits 4.8 above the foot.
  blades.transform().SetParent(&post.transform(), false);
  blades.transform().SetLocalPosition({0, 2.4f, -0.18f});
  blades.AddComponent<Frame_fans>();
}

void FanBlades(Engine& engine, const FanPostDef& def) {
  GameObject& blades = Prop(engine, "Fan blades",
                            {.mesh = FanBladesMesh(engine),
                             .materials = {VertexColour(engine)},
                             .position = def.at,
                             .scale = Vector3::one() * def.scale,
                             .euler = {0, def.yaw, 0}});
  blades.AddComponent<Frame_fans>();
}

void BobbingSign(Engine& engine, const BobbingSignDef& def) {
  GameObject& sign = Prop(engine, "Floating sign",
                          {.mesh = SignBoardMesh(engine),
                           .materials = {VertexColour(engine)},
                           .position = def.at,
                           .scale = Vector3::one() * def.scale,
                           .euler = {def.pitch, def.yaw, 0}});
  auto& anim = sign.AddComponent<Side_sign_Anim>();
  anim.height = def.span;
  // The component gets the middle height separately from the sign's own position, so both must
  // come from the same `at.y`.
  anim.yCenter = def.at.y;
  anim.speed = def.speed;
}

void LanternArch(Engine& engine, const LanternArchDef& def) {
  GameObject& arch = Prop(engine, "Lantern arch",
                          {.mesh = LanternArchMesh(engine),
                           .materials = {VertexColour(engine)},
                           .position = def.at,
                           .scale = Vector3::one() * def.scale,
                           .euler = {0, def.yaw, 0}});
  // The lantern's pivot is the hook under the beam; it swings in the arch's plane.
  GameObject& lantern =
      Prop(engine, "Lantern", {.mesh = LanternMesh(engine), .materials = {VertexColour(engine)}});
  lantern.transform().SetParent(&arch.transform(), false);
  lantern.transform().SetLocalPosition({0, 2.75f, 0});
  // The leading `::` names the global class from scenery/test.h, which is what swings the lantern
  // here.
  auto& swing = lantern.AddComponent<::Test>();
  swing.speed = def.swingSpeed;
  swing.maxRotation = def.swingDegrees;
}

void FloatingStar(Engine& engine, const FloatingStarDef& def) {
  // The holder bobs; the star inside it turns about its own axis.
  GameObject& holder = engine.CreateGameObject("Floating star");
  holder.transform().SetPosition(def.at);
  holder.transform().SetEulerAngles({def.pitch, def.yaw, 0});
  // The scale sits on the star and not on the holder, so a larger star does not stretch the
  // holder's bobbing range.
  GameObject& star = Prop(engine, "Star",
                          {.mesh = StarMesh(engine),
                           .materials = {VertexColour(engine)},
                           .scale = Vector3::one() * def.scale});
  star.transform().SetParent(&holder.transform(), false);
  auto& animate = holder.AddComponent<AnimateObject>();
  animate.Obj = star;
  animate.rotate = true;
  animate.rotateSpeed = def.spinSpeed;
  animate.move = true;
  animate.moveSpeed = def.bobSpeed;
  animate.range = def.bobRange;
}

void RandomGrass(Engine& engine, GameObject& island) {
  auto* renderer = island.GetComponent<MeshRenderer>();
  // An island without a renderer has no material to vary and is left as it was.
  if (!renderer) return;
  auto& randomizer = island.AddComponent<Terrain_ColorRandomizer>();
  randomizer.Terrain = renderer->material();
  // The island's UVs span it once; repeated, the pattern stays fine-grained at the game's distance.
  randomizer.Terrain->SetMainTextureScale({4, 4});
  randomizer.Terrain_Tex = GrassTextures(engine);
}

}  // namespace scenes
