#pragma once
// The arenas' moving scenery: spinning coins, pinwheel fans on posts, floating signs that bob,
// lanterns swinging under an arch, gold stars that turn and bob, and grass that picks one of a few
// textures per visit. Decoration only: nothing here has a collider or takes part in a round.

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace scenes {

// `count` coins on an arc about `centre` (degrees from +Z towards +X), floating at `centre.y`.
struct CoinArcDef {
  platform::Vector3 centre{};
  float radius = 10;
  float fromDegrees = -30;
  float toDegrees = 30;
  int count = 5;
  float scale = 2.0f;
  // When given, the coins ride on it (a floor that is lifted to the round's height) and `centre`
  // is in its space.
  platform::Transform* parent = nullptr;
};
void SpinningCoins(platform::Engine& engine, const CoinArcDef& def);

// A pinwheel on a post standing at `at`, its blades facing `yaw` degrees from -Z.
struct FanPostDef {
  platform::Vector3 at{};
  float yaw = 0;
  float scale = 1;
};
void FanPost(platform::Engine& engine, const FanPostDef& def);

// The pinwheel alone, its hub at `at`, for the top of a post that is already there.
void FanBlades(platform::Engine& engine, const FanPostDef& def);

// A board held up by two balloons, bobbing `span` from end to end about `at.y`.
struct BobbingSignDef {
  platform::Vector3 at{};
  float yaw = 0;
  float pitch = 0;  // tipped back, to face a camera that looks down on it
  float span = 0.8f;
  float speed = 0.3f;
  float scale = 1;
};
void BobbingSign(platform::Engine& engine, const BobbingSignDef& def);

// An arch standing at `at` with a lantern swinging under its beam, `swingDegrees` either way.
struct LanternArchDef {
  platform::Vector3 at{};
  float yaw = 0;
  float swingSpeed = 1.6f;
  float swingDegrees = 25;
  float scale = 1;
};
void LanternArch(platform::Engine& engine, const LanternArchDef& def);

// A gold star turning about its face's axis and bobbing up from `at`, `bobRange` half its rise.
struct FloatingStarDef {
  platform::Vector3 at{};
  float yaw = 0;
  float pitch = 0;  // tipped back, to face a camera that looks down on it
  float spinSpeed = 90;
  float bobSpeed = 0.4f;
  float bobRange = 0.3f;
  float scale = 1.5f;
};
void FloatingStar(platform::Engine& engine, const FloatingStarDef& def);

// Gives the grass (material slot 0) of `island` a material of its own whose texture is picked at
// start among the generated grass textures.
void RandomGrass(platform::Engine& engine, platform::GameObject& island);

}  // namespace scenes
