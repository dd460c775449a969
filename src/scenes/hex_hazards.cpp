/*
 * Builds the pickups, shots, launch pads and bombs of the sinking-floor arena as prefabs, and
 * wires them into the scene. Numbers come from the tuning structs, and a prefab's lambda assembles
 * the objects, colliders and components when an instance is made. BuildHexHazards sets up the
 * layers first, then the pickup manager with its spawn box, the pads on the tiles and the bomb
 * dropper. At run time BombDropper switches on and off with the round's events, counts down, and
 * picks a standing tile of whichever floor is active at that moment. A dropped bomb carries a
 * FuseBlink, which reads the bomb's remaining time to pace its glow.
 */
#include "scenes/hex_hazards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "arenas/hex.h"
#include "characters/bomb.h"
#include "characters/controls.h"
#include "characters/pad.h"
#include "characters/power_up.h"
#include "characters/power_up_manager.h"
#include "characters/power_ups.h"
#include "characters/projectile.h"
#include "content/game_sounds.h"
#include "content/hazard_art.h"
#include "content/palette.h"
#include "core/constants.h"
#include "core/fx_manager.h"
#include "core/events_manager.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/hex_floor.h"
#include "scenes/scene_kit.h"
#include "ui/ui_manager.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Particle cones point along +Z: turned to point up.
const Vector3 kFacingUp{-90, 0, 0};

// A pickup a little over a tile's half width, its icon as tall as a bean's head above it: it reads
// from the game camera without hiding the tile it floats over.
constexpr float kPickupScale = 1.3f;
// The pickup's trigger: a ball round the icon, reaching down to a bean's chest when the pickup
// floats just over the tiles.
constexpr float kPickupTriggerRadius = 0.55f;
// With the centre at 0.45 and a radius of 0.55, the ball spans from 0.1 under the pickup's origin
// to 1.0 over it.
constexpr float kPickupTriggerHeight = 0.45f;
// The spawn box: 20 by 20 in the middle of the 30 by 34 floor, so that a pickup never floats past
// the edge; its middle 0.25 over the floor top, a pickup's disc just clear of the tiles.
constexpr Vector3 kSpawnAreaSize{20.0f, 0.1f, 20.0f};
// The box is 0.1 thick, so its heights run from 0.2 to 0.3 over the spawn holder.
constexpr float kSpawnAreaLift = 0.25f;
// A pad's trigger: over the red plate, tall enough that a running bean's capsule enters it.
constexpr Vector3 kPadTriggerSize{1.4f, 0.6f, 1.4f};

// This function's name hides the platform's Mesh type inside this namespace, which is why the
// parameter has to spell out platform::Mesh.
void Mesh(GameObject& object, const std::shared_ptr<platform::Mesh>& mesh,
          const std::shared_ptr<Material>& material) {
  object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
  object.AddComponent<MeshRenderer>().SetSharedMaterials({material});
}

// Position and angles are set as local values after the parenting, so they are in the parent's
// frame and the child follows the parent from then on.
GameObject& Child(Engine& engine, GameObject& parent, const std::string& name, Vector3 position,
                  Vector3 euler = Vector3::zero()) {
  GameObject& child = engine.CreateGameObject(name);
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition(position);
  child.transform().SetLocalEulerAngles(euler);
  return child;
}

// The lambda copies the name pointer, not the text, so the name must outlive the prefab; the
// string literals passed below last for the whole program.
Prefab PickupTemplate(const char* name, PickupIcon icon, Constants::PowerUps kind) {
  return {name, [name, icon, kind](Engine& engine) -> GameObject& {
            GameObject& root = engine.CreateGameObject(name);
            GameObject& look = Child(engine, root, "Icon", Vector3::zero());
            // Only the icon is scaled. The trigger sits on the unscaled root, so its radius stays
            // 0.55 whatever kPickupScale is.
            look.transform().SetLocalScale(Vector3::one() * kPickupScale);
            Mesh(look, PickupMesh(engine, icon), HazardMaterial(engine));
            auto& trigger = root.AddComponent<SphereCollider>();
            trigger.SetIsTrigger(true);
            trigger.SetRadius(kPickupTriggerRadius);
            trigger.SetCenter({0, kPickupTriggerHeight, 0});
            root.AddComponent<PowerUp>().powerup = kind;
            // A soft glow of sparkles rising off the disc, so that a pickup reads from afar.
            AddParticles(Child(engine, root, "Sparkles", {0, 0.1f, 0}, kFacingUp),
                         {.color = palette::Shade(palette::Yellow, 0.4f),
                          .lifetime = {0.5f, 0.8f},
                          .speed = {0.6f, 1.0f},
                          .size = {0.08f, 0.13f},
                          .radius = 0.35f,
                          .angle = 10,
                          .sizeEnd = 0.3f,
                          .looping = true,
                          .rate = 8,
                          .maxParticles = 16});
            return root;
          }};
}

}  // namespace

// The values live as defaults in the header's structs; these functions hand out fresh copies, so a
// number changed there reaches the users below without edits here.
HexPowerUpTuning HexPowerUps() {
  return {};
}
HexShotTuning HexShot() {
  return {};
}
HexPadTuning HexPads() {
  return {};
}
HexBombTuning HexBombs() {
  return {};
}

Prefab HexShrinkPickupTemplate() {
  return PickupTemplate("Shrink Pickup", PickupIcon::Shrink, Constants::PowerUps::Shrink);
}
Prefab HexGrowPickupTemplate() {
  return PickupTemplate("Grow Pickup", PickupIcon::Grow, Constants::PowerUps::Expand);
}
Prefab HexShootFrontPickupTemplate() {
  return PickupTemplate("Shoot Front Pickup", PickupIcon::ShootFront, Constants::PowerUps::ShootFront);
}
Prefab HexShootFourWaysPickupTemplate() {
  return PickupTemplate("Shoot Four Ways Pickup", PickupIcon::ShootFourWays, Constants::PowerUps::Shoot4Direction);
}

Prefab HexShotTemplate() {
  return {"Shot", [](Engine& engine) -> GameObject& {
            const HexShotTuning tuning = HexShot();
            GameObject& root = engine.CreateGameObject("Shot");
            GameObject& ball = Child(engine, root, "Ball", Vector3::zero());
            // Radius 0.2 gives a scale of 0.4, the trigger's diameter, so the ball seen and the
            // ball felt match for a mesh one unit across.
            ball.transform().SetLocalScale(Vector3::one() * (tuning.radius * 2));
            Mesh(ball, ShotMesh(engine), GlowMaterial(engine));
            auto& trigger = root.AddComponent<SphereCollider>();
            trigger.SetIsTrigger(true);
            trigger.SetRadius(tuning.radius);
            // Moved by hand, seen by the tiles and the bots as it passes.
            auto& body = root.AddComponent<Rigidbody>();
            // Kinematic and without gravity, the body is neither pushed nor pulled down by the
            // physics, so the shot keeps its height.
            body.SetIsKinematic(true);
            body.SetUseGravity(false);
            // The layer goes on the root, which holds the collider. BuildHexHazards turns off this
            // layer's collisions with itself; without that, the two shots that leave overlapping
            // ahead would touch at once.
            root.SetLayer(kHexShotLayer);
            auto& shot = root.AddComponent<Projectile>();
            shot.speed = tuning.speed;
            shot.force = tuning.force;
            return root;
          }};
}

Prefab HexBlastEffectPrefab() {
  return {"Blast", [](Engine& engine) -> GameObject& {
            GameObject& root = engine.CreateGameObject("Blast");
            root.transform().SetLocalEulerAngles(kFacingUp);
            AddParticles(root, {.color = palette::Orange,
                                .lifetime = {0.4f, 0.65f},
                                .speed = {5.0f, 8.0f},
                                .size = {0.8f, 1.2f},
                                .gravity = 0.6f,
                                .shape = ParticleShapeType::Sphere,
                                .radius = 0.3f,
                                .sizeEnd = 0.3f,
                                .bursts = {{0, 26}}});
            // The yellow core is gone by 0.35 s, inside the orange burst that lasts up to 0.65 s,
            // and its particles swell to 1.8 times their size as they go.
            GameObject& fire = Child(engine, root, "Fire", Vector3::zero());
            AddParticles(fire, {.color = palette::Yellow,
                                .lifetime = {0.2f, 0.35f},
                                .speed = {2.5f, 4.0f},
                                .size = {1.0f, 1.4f},
                                .shape = ParticleShapeType::Sphere,
                                .radius = 0.3f,
                                .sizeEnd = 1.8f,
                                .bursts = {{0, 16}}});
            // The child inherits the root's turn, so its cone points up with no angles of its own.
            // Negative gravity lifts the smoke, and its burst waits 0.05 s so that the fire shows
            // first; the last of it fades by 1.25 s.
            GameObject& smoke = Child(engine, root, "Smoke", Vector3::zero());
            AddParticles(smoke, {.color = palette::Hex(0x5A5A6E, 0.85f),
                                 .lifetime = {0.8f, 1.2f},
                                 .speed = {1.0f, 2.2f},
                                 .size = {0.9f, 1.3f},
                                 .gravity = -0.15f,
                                 .radius = 0.5f,
                                 .angle = 50,
                                 .sizeEnd = 2.0f,
                                 .bursts = {{0.05f, 12}}});
            return root;
          }};
}

// Blinks the fuse's glow faster as the bomb's time runs out.
class FuseBlink : public Behaviour {
 public:
  Ref<Bomb> bomb;
  // Must be an object below the one holding this component: switching off its own object would
  // stop Update and leave the glow dark.
  Ref<GameObject> glow;
  // The blink's period is this share of the fuse left, within the bounds below.
  static constexpr float kShare = 0.2f;
  // Also keeps the division in Update sound: a fuse at or under zero still gives a period of 0.08
  // s.
  static constexpr float kShortest = 0.08f;
  // With 2.5 s left the share is 0.5 s, held to 0.4. The blink starts to quicken under 2 s, and
  // reaches the shortest period with 0.4 s left.
  static constexpr float kLongest = 0.4f;

  void Update() override {
    if (!bomb || !glow) return;
    // Adds up fractions of a blink instead of dividing the total time by the period, so the phase
    // doesn't jump when the period changes between frames.
    phase_ += Time::deltaTime() / std::clamp(bomb->bombTime * kShare, kShortest, kLongest);
    // Lit for the first half of a blink and dark for the second: phase 3.2 is lit, 3.7 is dark.
    glow->SetActive(std::fmod(phase_, 1.0f) < 0.5f);
  }

 private:
  // Blinks done so far, with the fraction giving the place in the current one.
  float phase_ = 0;
};

Prefab HexBombTemplate() {
  return {"Bomb", [](Engine& engine) -> GameObject& {
            const HexBombTuning tuning = HexBombs();
            GameObject& root = engine.CreateGameObject("Bomb");
            Mesh(root, BombMesh(engine), HazardMaterial(engine));
            auto& ball = root.AddComponent<SphereCollider>();
            // Radius and centre height are equal, so the ball's underside is at the bomb's origin:
            // the bomb rests with its origin on the tile. It is a solid collider, unlike the
            // triggers of the pickups, shots and pads.
            ball.SetRadius(0.4f);
            ball.SetCenter({0, 0.4f, 0});
            auto& body = root.AddComponent<Rigidbody>();
            body.SetMass(2);
            // The fuse stays up wherever it lands.
            body.SetConstraints(RigidbodyConstraints::FreezeRotation);
            auto& bomb = root.AddComponent<Bomb>();
            bomb.bombTime = tuning.bombTime;
            bomb.explosionRadius = tuning.explosionRadius;
            bomb.explosionStrength = tuning.explosionStrength;
            bomb.blastFX = HexBlastEffectPrefab();
            bomb.blastSfx = GameSounds::Of(engine).blast.get();

            // An empty holder at the fuse's end. Glow and sparks are siblings under it, so the
            // blink can switch the glow off while the sparks keep flying.
            GameObject& tip = Child(engine, root, "Fuse", {0, kBombFuseTipHeight, 0.1f});
            GameObject& glow = Child(engine, tip, "Glow", Vector3::zero());
            glow.transform().SetLocalScale(Vector3::one() * 0.22f);
            Mesh(glow, ShotMesh(engine), GlowMaterial(engine));
            AddParticles(Child(engine, tip, "Sparks", Vector3::zero(), kFacingUp),
                         {.color = palette::Yellow,
                          .lifetime = {0.15f, 0.3f},
                          .speed = {1.5f, 2.5f},
                          .size = {0.06f, 0.1f},
                          .gravity = 0.5f,
                          .radius = 0.02f,
                          .angle = 60,
                          .looping = true,
                          .rate = 40,
                          .maxParticles = 20});
            // Added once both the bomb component and the glow exist, as it needs references to the
            // two.
            auto& blink = root.AddComponent<FuseBlink>();
            blink.bomb = bomb;
            blink.glow = glow;

            auto& hiss = root.AddComponent<AudioSource>();
            hiss.clip = GameSounds::Of(engine).fuse.get();
            hiss.loop = true;
            hiss.volume = 0.5f;
            hiss.playOnAwake = true;
            return root;
          }};
}

Prefab HexLaunchPadTemplate() {
  return {"Launch Pad", [](Engine& engine) -> GameObject& {
            const HexPadTuning tuning = HexPads();
            GameObject& pad = engine.CreateGameObject("Launch Pad");
            Mesh(pad, LaunchPadMesh(engine), HazardMaterial(engine));
            auto& trigger = pad.AddComponent<BoxCollider>();
            trigger.SetIsTrigger(true);
            trigger.SetSize(kPadTriggerSize);
            // Raised by half its height, 0.3, so the box stands on the pad's base and reaches 0.6
            // up.
            trigger.SetCenter({0, kPadTriggerSize.y / 2, 0});
            auto& launch = pad.AddComponent<Pad>();
            launch.jumpForce = tuning.jumpForce;
            launch.forwardForce = tuning.forwardForce;
            return pad;
          }};
}

// Call once per character: another call would add a second PowerUps and five more muzzles.
PowerUps& AddHexPowerUps(Engine& engine, GameObject& character) {
  const HexPowerUpTuning tuning = HexPowerUps();
  auto& powers = character.AddComponent<PowerUps>();
  powers.powerupTime = tuning.powerupTime;
  // No effect until the first pickup.
  powers.powerupTimer = -1;
  powers.shrinkScale = tuning.shrinkScale;
  powers.expandScale = tuning.expandScale;
  powers.speed = tuning.speed;
  powers.bulletPrefab = HexShotTemplate();
  struct Muzzle {
    const char* name;
    Vector3 direction;
    float yaw;
  };
  // The front one alone for the front shots, then the four ways: all five fire for the four-way
  // effect, two shots overlapping ahead (shots pass through each other).
  const std::array<Muzzle, 5> muzzles{{{"Muzzle", Vector3::forward(), 0},
                                       {"Muzzle Front", Vector3::forward(), 0},
                                       {"Muzzle Back", Vector3::back(), 180},
                                       {"Muzzle Left", Vector3::left(), -90},
                                       {"Muzzle Right", Vector3::right(), 90}}};
  for (const Muzzle& m : muzzles) {
    // The right muzzle, for example, lands at (0.85, 0.55, 0) with a yaw of 90, which turns its
    // forward axis to +X, away from the body.
    GameObject& point = Child(engine, character, m.name,
                              m.direction * tuning.muzzleOut + Vector3{0, tuning.muzzleHeight, 0}, {0, m.yaw, 0});
    // The order of the list matters: the lone front muzzle has to stay at index 0.
    powers.muzzlePoints.emplace_back(point.transform());
  }
  return powers;
}

// EventsManager must have set its instance by now, as there is no second try. Without it running_
// stays false and no bombs fall on their own, though Drop can still be called directly.
void BombDropper::Start() {
  if (EventsManager* hub = EventsManager::instance.get()) {
    hub->OnGameStart.Subscribe(Listener::Of(this, &BombDropper::OnRoundStarted));
    hub->OnWinGame.Subscribe(Listener::Of(this, &BombDropper::OnRoundWon));
  }
}

void BombDropper::OnRoundStarted() {
  running_ = true;
  // Drawn anew at the start of a round, so time left over from an earlier round doesn't carry into
  // this one.
  timer_ = Random::Range(intervalMin, intervalMax);
}

void BombDropper::OnRoundWon() {
  running_ = false;
}

void BombDropper::Update() {
  // Once the HUD reports the end, running_ stays false until the next OnGameStart. With no
  // UIManager, only a win stops the drops.
  if (running_ && UIManager::instance && UIManager::instance->isGameEnded()) running_ = false;
  if (running_) {
    timer_ -= Time::deltaTime();
    if (timer_ <= 0) {
      Drop();
      // Counts from this frame, dropping any overshoot, so at most one bomb falls in a frame. The
      // wait restarts even when Drop found no tile, instead of trying again on the next frame.
      timer_ = Random::Range(intervalMin, intervalMax);
    }
  }
}

// Chooses in two steps, first the active floor and then a random tile among those still standing
// on it.
Bomb* BombDropper::Drop() {
  const GameObject* shown = nullptr;
  for (const auto& floor : floors) {
    // Dead references are skipped. If several floors were active, the last in the list would win.
    if (floor && floor->activeInHierarchy()) shown = floor.get();
  }
  if (!shown) return nullptr;
  std::vector<Hex*> standing;
  for (Hex* tile : shown->GetComponentsInChildren<Hex>()) {
    const Transform* pillar = tile->transform().parent();
    // A tile counts while its parent pillar keeps over 95% of its full height: with a base height
    // of 2, a pillar at 1.95 passes and one at 1.85 doesn't. Tiles already marked as disappearing
    // are left out even at full height.
    if (!tile->isDisappearing && pillar && pillar->localScale().y > 0.95f * tile->baseScale.y) standing.push_back(tile);
  }
  // Guards the draw below, which needs at least one tile to index.
  if (standing.empty()) return nullptr;
  // The size is passed as the upper bound, so this relies on the integer Range leaving that bound
  // out.
  const Hex& tile = *standing[static_cast<std::size_t>(Random::Range(0, static_cast<int>(standing.size())))];
  // The tile's "Hex" object stands at its top.
  const Vector3 at = tile.transform().position() + Vector3{0, dropHeight, 0};
  return Instantiate(bombPrefab, at, Quaternion::identity()).GetComponent<Bomb>();
}

namespace {

// Finds the corner tiles by where they stand and puts a pad on them. A corner with no tile under
// it, as with a ring larger than the floor, simply gets no pad.
void BuildPads(Engine& engine, const GameObject& floor, const HexPadTuning& tuning) {
  const int k = tuning.ring;
  // The six corners of ring k in axial coordinates; for k = 6 they run (6, 0), (0, 6), (-6, 6) and
  // on round.
  const std::array<std::pair<int, int>, 6> corners{{{k, 0}, {0, k}, {-k, k}, {-k, 0}, {0, -k}, {k, -k}}};
  // The true asks for inactive tiles as well, since the floors are switched off before the hazards
  // are built.
  for (Hex* tile : floor.GetComponentsInChildren<Hex>(true)) {
    const Vector3 at = tile->transform().position();
    for (const auto& [q, r] : corners) {
      const Vector3 cell = HexCellCentre(q, r, kHexCellRadius);
      // Compares across the ground only, so one test serves floors at different heights. The cell
      // centres are measured from the world's middle, so a floor has to be centred there; 0.1
      // absorbs rounding and is far less than the distance between tiles.
      if (std::abs(at.x - cell.x) > 0.1f || std::abs(at.z - cell.z) > 0.1f) continue;
      // On the tile's top (where its "Hex" object stands), riding its pillar down when it sinks;
      // its arrow points to the middle.
      const float yaw = std::atan2(-cell.x, -cell.z) * Mathf::Rad2Deg;
      // A corner on the +X side gets a yaw of -90, which turns the arrow from +Z to -X, back to
      // the middle. The yaw is worked out in world axes but set as a local angle, so it counts on
      // tiles that aren't turned.
      GameObject& pad = engine.Instantiate(HexLaunchPadTemplate());
      pad.transform().SetParent(&tile->transform(), false);
      pad.transform().SetLocalPosition(Vector3::zero());
      pad.transform().SetLocalEulerAngles({0, yaw, 0});
    }
  }
}

}  // namespace

// The tiles must already exist under the floors, and the entries of floors must not be null, as
// they are dereferenced without a test.
void BuildHexHazards(Engine& engine, Transform& spawnHolder, const std::vector<Ref<GameObject>>& floors) {
  Layers::SetName(kHexSpawnAreaLayer, "Spawn Area");
  // Runs over all the layers, the box's own included.
  for (int layer = 0; layer < Layers::kCount; ++layer) Physics::IgnoreLayerCollision(kHexSpawnAreaLayer, layer);
  Layers::SetName(kHexShotLayer, "Shots");
  // Only shot against shot is turned off; this leaves the shots' contact with tiles and bots as it
  // was.
  Physics::IgnoreLayerCollision(kHexShotLayer, kHexShotLayer);

  GameObject& managerObject = engine.CreateGameObject("PowerUpManager");
  auto& manager = managerObject.AddComponent<PowerUpManager>();
  manager.powerUpPrefabs = {HexShrinkPickupTemplate(), HexGrowPickupTemplate(), HexShootFrontPickupTemplate(),
                            HexShootFourWaysPickupTemplate()};
  GameObject& area = engine.CreateGameObject("Power-up Spawn Area");
  area.SetLayer(kHexSpawnAreaLayer);
  // Parented to the holder, so the box rises with it and its lift stays measured from the round's
  // floor top.
  area.transform().SetParent(&spawnHolder, false);
  area.transform().SetLocalPosition({0, kSpawnAreaLift, 0});
  auto& box = area.AddComponent<BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(kSpawnAreaSize);
  manager.spawnArea = box;

  const HexPadTuning pads = HexPads();
  // The floors are built inactive; their tiles are found all the same.
  for (const auto& floor : floors) BuildPads(engine, *floor, pads);

  const HexBombTuning bombs = HexBombs();
  auto& dropper = engine.CreateGameObject("BombDropper").AddComponent<BombDropper>();
  dropper.bombPrefab = HexBombTemplate();
  // Copies the references, not the floors. Which floor is shown is looked up at each drop, so it
  // doesn't matter that none is active yet.
  dropper.floors = floors;
  // These overwrite the defaults in BombDropper, so in this arena the numbers to change are those
  // in HexBombTuning.
  dropper.intervalMin = bombs.intervalMin;
  dropper.intervalMax = bombs.intervalMax;
  dropper.dropHeight = bombs.dropHeight;
}

}  // namespace scenes
