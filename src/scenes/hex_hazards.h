#pragma once
// The sinking floor's power-ups and hazards as scene data: the four spinning pickups and the
// manager that keeps them coming inside a box over the floor, the player's shot, the launch pads
// on the floor, and the bombs BombDropper drops on standing tiles while the round runs.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/vector3.h"

namespace platform {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace platform
class Bomb;
class PowerUps;

namespace scenes {

// The spawn box's layer: it collides with nothing (characters, shots and bombs pass through it);
// only its bounds are read.
inline constexpr int kHexSpawnAreaLayer = 12;
// The shots' layer: shots pass through each other.
inline constexpr int kHexShotLayer = 13;

// What a pickup gives the player, and how the effect eases in and out.
struct HexPowerUpTuning {
  // Seconds an effect lasts: long enough to run over and shove a few bots, or to sit out a kick.
  float powerupTime = 6.0f;
  // A shrunk bean is about half a tile wide and a grown one fills a tile.
  platform::Vector3 shrinkScale = platform::Vector3::one() * 0.55f;
  platform::Vector3 expandScale = platform::Vector3::one() * 1.6f;
  // The scale closes 5 * dt of the way a frame: nine tenths of the change in about half a second.
  float speed = 5.0f;
  // Where the shots leave, over the feet: at chest height, 0.85 out from the middle, clear of the
  // body (0.4) by more than a shot's radius also when shrunk or grown, as the muzzles scale with the bean.
  float muzzleHeight = 0.55f;
  float muzzleOut = 0.85f;
};
HexPowerUpTuning HexPowerUps();

// The player's shot.
struct HexShotTuning {
  // Units a second: across the 12 units the camera shows in under a second, and still seen in flight.
  float speed = 14.0f;
  // The push is (bot - shot) * force, the two centres 0.3 to 0.6 apart across the ground and
  // the shot 0.55 over the bot's feet: 10 gives a sideways impulse of 3 to 6, near the kick's 5.5,
  // a tile or two.
  float force = 10.0f;
  float radius = 0.2f;
};
HexShotTuning HexShot();

// The launch pads, worked out for forces over one 0.02 s physics step on a body of mass 1 (force *
// 0.02 the speed change): 400 up is 8 units a second on top of the hop the character makes as it
// leaves the ground (7), about a second in the air under the floor's triple gravity and 3.3 units
// up; 150 along is 3 more units a second forward. Measured: the runner lands about 8 units past
// the pad, four tiles on.
struct HexPadTuning {
  float jumpForce = 400.0f;
  float forwardForce = 150.0f;
  // Six pads on the sixth ring of nine, at its corners: near the edge, with room beyond for the
  // landing whichever way the character runs over them.
  int ring = 6;
};
HexPadTuning HexPads();

// The bombs.
struct HexBombTuning {
  // Seconds of fuse: time to see it and step off the tile.
  float bombTime = 2.5f;
  // The bomb's tile and the near half of its neighbours.
  float explosionRadius = 2.0f;
  // An impulse of 7 sends a player sliding about three units, off the tile and the next.
  float explosionStrength = 7.0f;
  // Seconds between drops while the round runs.
  float intervalMin = 6.0f;
  float intervalMax = 10.0f;
  // Height over the tile top it is let go from: it lands about 0.8 s later.
  float dropHeight = 3.0f;
};
HexBombTuning HexBombs();

// Templates.
platform::Prefab HexShrinkPickupTemplate();
platform::Prefab HexGrowPickupTemplate();
platform::Prefab HexShootFrontPickupTemplate();
platform::Prefab HexShootFourWaysPickupTemplate();
platform::Prefab HexShotTemplate();
platform::Prefab HexBombTemplate();
// A launch pad standing on y = 0, its arrow along +Z.
platform::Prefab HexLaunchPadTemplate();
// Orange fire, dark smoke and a white flash where a bomb went off.
platform::Prefab HexBlastEffectPrefab();

// Gives a character root its PowerUps: the tuning, five muzzles (the front one, then front, back,
// left and right) and the shot.
PowerUps& AddHexPowerUps(platform::Engine& engine, platform::GameObject& character);

// Drops a bomb on a random standing tile of the shown floor every intervalMin to intervalMax
// seconds while the round runs (the first that long after it starts).
class BombDropper : public platform::Behaviour {
 public:
  platform::Prefab bombPrefab;
  std::vector<platform::Ref<platform::GameObject>> floors;  // the one active is the shown floor
  float intervalMin = 6.0f;
  float intervalMax = 10.0f;
  float dropHeight = 3.0f;

  void Start() override;
  void Update() override;

  // The round's start and win, from EventsManager: the drops run between the two, and stop too
  // when the round HUD has ended the round (the player fell).
  void OnRoundStarted();
  void OnRoundWon();

  // Drops one bomb now; null when the shown floor has no standing tile.
  Bomb* Drop();

 private:
  bool running_ = false;
  float timer_ = 0;
};

// The pickups' manager with its spawn box on `spawnHolder` (which LevelManager lifts to the round's
// floor top), the pads on every floor and the bomb dropper over them.
void BuildHexHazards(platform::Engine& engine, platform::Transform& spawnHolder,
                     const std::vector<platform::Ref<platform::GameObject>>& floors);

}  // namespace scenes
