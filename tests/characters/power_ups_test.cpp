// Power-ups on the sinking floor: what a pickup gives whoever runs into it (and that bots leave it),
// the shrink and grow with their return to the character's own values, the shots of the two
// shooting kinds, and the manager that keeps four pickups in its box.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "characters/controls.h"
#include "characters/power_up.h"
#include "characters/power_up_manager.h"
#include "characters/power_ups.h"
#include "characters/projectile.h"
#include "core/constants.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/hud_scene.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::CharacterDef;
using hud_test::HudScene;
using Kind = Constants::PowerUps;

namespace {

// The round's bank with the power-up sounds and the poof.
struct PowerUpScene {
  // Owned here because the sound manager is handed raw pointers only. The clips are declared
  // before the scene, so they are destroyed after it and the pointers stay valid for as long as
  // the scene exists.
  std::shared_ptr<AudioClip> pickUp = hud_test::Clip("pickup");
  std::shared_ptr<AudioClip> grow = hud_test::Clip("grow");
  std::shared_ptr<AudioClip> shrink = hud_test::Clip("shrink");
  std::shared_ptr<AudioClip> hit = hud_test::Clip("hit");
  HudScene scene;

  // The scene member is built before the constructor's body runs, which is why the body can
  // dereference the two managers' static instances at once.
  explicit PowerUpScene(platform::testing::HarnessOptions options = {}) : scene({.hud = false}, options) {
    SoundManager& sounds = *SoundManager::instance;
    sounds.pickUp_SFX = pickUp.get();
    sounds.grow_SFX = grow.get();
    sounds.shrink_SFX = shrink.get();
    sounds.hit_SFX = hit.get();
    FXManager::instance->magicPoofFX = hud_test::Effect("Poof");
  }
};

// A pickup as the arena's: a trigger ball that spins.
GameObject& MakePickup(Engine& engine, Kind kind, const Vector3& position) {
  GameObject& pickup = engine.CreateGameObject("Pickup");
  pickup.transform().SetPosition(position);
  auto& ball = pickup.AddComponent<SphereCollider>();
  ball.SetRadius(0.5f);
  ball.SetIsTrigger(true);
  pickup.AddComponent<PowerUp>().powerup = kind;
  return pickup;
}

// The kind is captured by value, since the prefab's function runs long after this call has
// returned. Whoever instantiates the prefab also has to place it.
Prefab PickupPrefab(Kind kind) {
  return {"Pickup", [kind](Engine& engine) -> GameObject& { return MakePickup(engine, kind, {}); }};
}

// A shot without a collider: it only flies.
Prefab ShotPrefab() {
  return {"Shot", [](Engine& engine) -> GameObject& {
            GameObject& shot = engine.CreateGameObject("Shot");
            // The shooting test counts and finds shots by this tag alone.
            shot.SetTag("Shot");
            shot.AddComponent<Projectile>().speed = 4;
            return shot;
          }};
}

// The values here are the ones the case tables count on: scales of 0.5 and 2 are the scaleDuring
// column, and the default of 2 seconds is the start of the countdown checked in PickupTouch. Tests
// that need another duration pass their own.
PowerUps& AddEffects(Controls& character, float powerupTime = 2) {
  PowerUps& effects = character.gameObject().AddComponent<PowerUps>();
  effects.powerupTime = powerupTime;
  effects.shrinkScale = Vector3::one() * 0.5f;
  effects.expandScale = Vector3::one() * 2;
  effects.speed = 4;
  effects.bulletPrefab = ShotPrefab();
  return effects;
}

// The defaults describe a player with effects who takes a shrink, so each row names only what
// differs from that.
struct PickupCase {
  const char* name;
  const char* tag = "Player";
  bool withEffects = true;
  Kind kind = Kind::Shrink;
  bool taken = true;
  // Compared as a list, so the order counts: the size kinds play their own sound before the pickup
  // sound.
  std::vector<std::string> sounds = {};
  // What the toucher carries one frame later.
  bool immune = false, front = false, four = false;
  // The default equals the radius the test gives its character, so a row that leaves it out says
  // that the kick radius must not change.
  float kickRadius = 2;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failure messages instead of the bytes of the struct.
void PrintTo(const PickupCase& c, std::ostream* os) {
  *os << c.name;
}

class PickupTouch : public ::testing::TestWithParam<PickupCase> {};

TEST_P(PickupTouch, GivesItsEffectToThePlayerOnly) {
  const PickupCase& c = GetParam();
  PowerUpScene world;
  Controls& character = world.scene.Character({.tag = c.tag, .kickRadius = 2});
  PowerUps* effects = c.withEffects ? &AddEffects(character) : nullptr;
  // Centred in the character's ball: the contact begins on the first physics step, which comes
  // in the second frame.
  GameObject& pickup = MakePickup(world.scene.Engine(), c.kind, {0, 10.5f, 0});
  world.scene.harness.Step(2);

  // A taken pickup is switched off but still exists at this point, as the reference is read after
  // the touch.
  EXPECT_EQ(pickup.activeSelf(), !c.taken);
  EXPECT_EQ(world.scene.Effects(), c.taken ? std::vector<std::string>{"Poof"} : std::vector<std::string>{});
  EXPECT_EQ(world.scene.Played(), c.sounds);
  // The row without a PowerUps component ends here; everything below reads through the pointer.
  if (!effects) return;
  EXPECT_EQ(effects->kickImmunity, c.immune);
  EXPECT_EQ(effects->shootFront, c.front);
  EXPECT_EQ(effects->shootFourDir, c.four);
  EXPECT_FLOAT_EQ(character.kickRadius, c.kickRadius);
  // The timer has already lost one frame, because the frame of the touch counts it down too: at
  // sixty frames a second that leaves 2 - 1/60, about 1.983.
  if (c.taken) {
    EXPECT_NEAR(effects->powerupTimer, 2 - world.scene.harness.frameTime(), 1e-4f)
        << "every kind runs for powerupTime";
  }
}

// The bot has a PowerUps component as well, so its untouched flags and kick radius show that the
// pickup passed it over, not merely that there was nothing to change.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickupTouch,
    ::testing::Values(
        PickupCase{.name = "PlayerShrinks", .sounds = {"shrink", "pickup"}, .immune = true},
        PickupCase{.name = "PlayerGrows",
                   .kind = Kind::Expand,
                   .sounds = {"grow", "pickup"},
                   .immune = true,
                   .kickRadius = 3},
        PickupCase{
            .name = "PlayerShootsAhead", .kind = Kind::ShootFront, .sounds = {"pickup"}, .front = true},
        PickupCase{
            .name = "PlayerShoots4Ways", .kind = Kind::Shoot4Direction, .sounds = {"pickup"}, .four = true},
        PickupCase{
            .name = "NoEffectsStillTaken", .withEffects = false, .kind = Kind::Expand, .sounds = {"pickup"}},
        PickupCase{.name = "BotLeavesIt", .tag = "Bot", .kind = Kind::Expand, .taken = false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PowerUpTest, SpinsHalfATurnASecondAboutItsOwnUp) {
  PowerUpScene world;
  GameObject& pickup = MakePickup(world.scene.Engine(), Kind::Shrink, {0, 30, 0});
  // Lying on its side: its own up is the world's right.
  pickup.transform().SetRotation(Quaternion::Euler(0, 0, -90));
  // Guards the setup. The absolute values here and below leave the sign of the rotation open, so
  // only the axes matter.
  ASSERT_NEAR(std::abs(pickup.transform().up().x), 1, 1e-4f);
  world.scene.harness.Step(30);
  const Vector3 upAfter = pickup.transform().up();
  const Vector3 forward = pickup.transform().forward();
  // Tells the two possible axes apart: a quarter turn about the world's up would have swept this
  // vector from x to z and left its x near 0.
  EXPECT_NEAR(std::abs(upAfter.x), 1, 1e-3f);
  EXPECT_NEAR(std::abs(forward.y), 1, 1e-3f) << "a quarter turn about world x in half a second";
}

// Rows fill these fields by position. Most are floats, so a change in their order still compiles
// and silently shifts the numbers.
struct EffectCase {
  const char* name;
  Kind kind;
  float kickRadius, kickForce, speed, mass;  // the character's own
  float kickRadiusDuring, kickForceDuring, massDuring;
  float scaleDuring;
};

void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << c.name;
}

class SizeEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SizeEffect, LastsItsTimeThenGivesBackTheCharactersOwnValues) {
  const EffectCase& c = GetParam();
  PowerUpScene world;
  Controls& character = world.scene.Character({.tag = "Player",
                                               .canMove = false,
                                               .speed = c.speed,
                                               .kickRadius = c.kickRadius,
                                               .kickForce = c.kickForce});
  // Set before the effects are added and before the first frame, so the character already has its
  // own mass when the effects first run.
  character.GetComponent<Rigidbody>()->SetMass(c.mass);
  PowerUps& effects = AddEffects(character, 1);
  // One frame lets the components start before an effect is called directly, without a pickup.
  world.scene.harness.Step();
  if (c.kind == Kind::Shrink) effects.Shrink();
  if (c.kind == Kind::Expand) effects.Expand();

  // Half of the one-second effect. The tolerance on the scale below is a fifth of the whole
  // change: 0.4 to 0.6 for the shrink to 0.5, and 1.8 to 2.2 for the growth to 2.
  world.scene.harness.StepSeconds(0.5);
  EXPECT_TRUE(effects.kickImmunity);
  EXPECT_FLOAT_EQ(character.kickRadius, c.kickRadiusDuring);
  EXPECT_FLOAT_EQ(character.kickForce, c.kickForceDuring);
  EXPECT_FLOAT_EQ(character.speed, c.speed);
  EXPECT_FLOAT_EQ(character.rb->mass(), c.massDuring);
  const float grown = character.transform().localScale().y;
  EXPECT_NEAR(grown, c.scaleDuring, 0.2f * std::abs(c.scaleDuring - 1)) << "eased most of the way";
  EXPECT_NE(grown, c.scaleDuring) << "eased, not set";

  world.scene.harness.StepSeconds(0.55);
  // 0.5 and 0.55 seconds add up to 1.05, just past the effect's one second. The checks below mean
  // nothing while it still runs, hence the assertion.
  ASSERT_LT(effects.powerupTimer, 0);
  EXPECT_FALSE(effects.kickImmunity);
  EXPECT_FLOAT_EQ(character.kickRadius, c.kickRadius);
  EXPECT_FLOAT_EQ(character.kickForce, c.kickForce);
  EXPECT_FLOAT_EQ(character.rb->mass(), c.mass);

  // Without an effect the character's own values are put back on every frame.
  character.speed = 20;
  character.kickForce = 0;
  world.scene.harness.Step();
  EXPECT_FLOAT_EQ(character.speed, c.speed);
  EXPECT_FLOAT_EQ(character.kickForce, c.kickForce);
  // The size eases back instead of jumping, so it gets three more seconds before it is checked,
  // unlike the kick and mass, which are restored as soon as the effect ends.
  world.scene.harness.StepSeconds(3);
  EXPECT_NEAR(character.transform().localScale().y, 1, 1e-3f) << "back to its own size";
}

// The two growing rows start on either side of the values they reach: force 4 rises to 50 and 80
// falls to 50, mass 1 rises to 3 and 7 falls to 3. Growing therefore sets fixed values; it neither
// scales the character's own nor takes the larger.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeEffect,
    ::testing::Values(EffectCase{"ShrinkKeepsTheKick", Kind::Shrink, 2, 4, 3, 1, 2, 4, 1, 0.5f},
                      EffectCase{"ExpandFromSmallValues", Kind::Expand, 1, 4, 3, 1, 3, 50, 3, 2},
                      EffectCase{"ExpandFromLargeValues", Kind::Expand, 5, 80, 3, 7, 3, 50, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Headings are relative to the character's own yaw, and their number is also the size of a volley.
struct ShotCase {
  const char* name;
  Kind kind;
  std::vector<float> headings;  // yaw of each shot of a volley
};

void PrintTo(const ShotCase& c, std::ostream* os) {
  *os << c.name;
}

class Shooting : public ::testing::TestWithParam<ShotCase> {};

// Sixteen frames a second: the quarter-second recoil counts down in exactly four frames.
TEST_P(Shooting, FiresOnTheFirstFrameAndAfterEveryRecoil) {
  const ShotCase& c = GetParam();
  // A sixteenth is exact in binary, so counting 0.25 down by it reaches zero without rounding
  // error. A frame time such as 1/60 could move a volley by a frame.
  PowerUpScene world({.frameSeconds = 1.0 / 16});
  // Turned away from yaw 0 so that a shot which ignored the character's rotation would fail the
  // heading checks.
  Controls& character = world.scene.Character({.tag = "Player", .yaw = 90});
  PowerUps& effects = AddEffects(character, 1.5f);
  // Muzzles ahead, right, behind and left of the character, each facing outwards.
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    GameObject& muzzle = world.scene.Engine().CreateGameObject("Muzzle");
    muzzle.transform().SetParent(&character.transform(), false);
    // The rotation has to come before the position, which is computed from it: at yaw 90 the
    // offset (0, 0.5, 1) turns into (1, 0.5, 0), one unit to the right.
    muzzle.transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    muzzle.transform().SetLocalPosition(muzzle.transform().localRotation() * Vector3{0, 0.5f, 1});
    effects.muzzlePoints.emplace_back(muzzle.transform());
  }
  MakePickup(world.scene.Engine(), c.kind, {0, 10.5f, 0});

  std::vector<int> volleys;
  std::vector<Ref<GameObject>> firstVolley;
  std::size_t seen = 0;
  for (int frame = 0; frame < 40; ++frame) {
    world.scene.harness.Step();
    const std::vector<GameObject*> shots = FindGameObjectsWithTag("Shot");
    // No shot reaches the end of its five seconds within these 40 frames, or 2.5 seconds, so the
    // count can only grow and each rise is one volley.
    if (shots.size() == seen) continue;
    ASSERT_EQ(shots.size() - seen, c.headings.size()) << "a whole volley at frame " << frame;
    // Kept as Ref, not as raw pointers, because the end of the test asks whether these shots still
    // exist.
    if (volleys.empty()) firstVolley.assign(shots.begin(), shots.end());
    volleys.push_back(frame);
    seen = shots.size();
  }
  // The pickup's frame fires and counts down once; after that each recoil takes four frames of
  // counting and a fifth that fires. The effect is over by frame 24.
  EXPECT_EQ(volleys, (std::vector<int>{0, 4, 9, 14, 19}));

  for (std::size_t i = 0; i < firstVolley.size(); ++i) {
    ASSERT_TRUE(firstVolley[i]);
    const Transform& shot = firstVolley[i]->transform();
    const Vector3 heading = shot.forward();
    // Yaw 0 faces along z and 90 along x, hence the sine for x and the cosine for z.
    const float yaw = 90 + c.headings[i];
    EXPECT_NEAR(heading.x, std::sin(yaw * 3.14159265f / 180), 1e-3f) << "shot " << i;
    EXPECT_NEAR(heading.z, std::cos(yaw * 3.14159265f / 180), 1e-3f) << "shot " << i;
    // Flown from one unit out at 4 units a second, from the frame after it was fired.
    const Vector3 out = shot.position() - character.transform().position();
    // Fired in frame 0 and moved in frames 1 to 39: 1 + 4 * 39 / 16 = 10.75. The muzzle's height
    // drops out of the product because the heading is level.
    EXPECT_NEAR(Vector3::Dot(out, heading), 1 + 4 * 39.0f / 16, 1e-3f) << "shot " << i;
  }
  // A shot lives five seconds: the first volley goes, the last is still flying.
  world.scene.harness.StepSeconds(5 - 40.0 / 16 + 0.2);
  // About 5.2 seconds have now passed: beyond the life of the volley from frame 0, but short of
  // that of the next, fired a quarter of a second later.
  for (const Ref<GameObject>& shot : firstVolley) EXPECT_FALSE(shot);
  // Five volleys less the first: 4 shots for the front kind, 16 for the four-way kind.
  EXPECT_EQ(FindGameObjectsWithTag("Shot").size(), 4 * c.headings.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Shooting,
                         ::testing::Values(ShotCase{"Front", Kind::ShootFront, {0}},
                                           ShotCase{"FourWays", Kind::Shoot4Direction, {0, 90, 180, 270}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The manager's pickups in a box away from the player, of two kinds.
struct ManagedScene {
  PowerUpScene world;
  Ref<BoxCollider> area;
  Controls* player = nullptr;

  ManagedScene() {
    Engine& engine = world.scene.Engine();
    GameObject& box = engine.CreateGameObject("SpawnArea");
    // With the size below, the box spans z 16 to 24, well clear of the player near the origin, so
    // no pickup is taken until the test moves the player there.
    box.transform().SetPosition({0, 10.5f, 20});
    auto& collider = box.AddComponent<BoxCollider>();
    collider.SetSize({12, 1, 8});
    collider.SetIsTrigger(true);
    area = collider;
    auto& manager = engine.CreateGameObject("PowerUpManager").AddComponent<PowerUpManager>();
    // The player of this scene has no PowerUps component; a pickup is taken all the same, as the
    // NoEffectsStillTaken row shows.
    manager.powerUpPrefabs = {PickupPrefab(Kind::Shrink), PickupPrefab(Kind::Expand)};
    manager.spawnArea = collider;
    player = &world.scene.Character({.tag = "Player"});
  }

  std::vector<PowerUp*> Pickups() { return FindObjectsOfType<PowerUp>(); }

  // Checks the pickup's centre, edges included. Its ball of radius 0.5 may reach beyond the box.
  void ExpectInsideTheBox(const PowerUp& pickup) {
    const Vector3 at = pickup.transform().position();
    const Bounds box = area->bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(at[axis], box.min()[axis]) << "axis " << axis;
      EXPECT_LE(at[axis], box.max()[axis]) << "axis " << axis;
    }
    EXPECT_NEAR(pickup.transform().up().y, 1, 1e-4f) << "placed upright: it spins about the world's up";
  }
};

TEST(PowerUpManagerTest, KeepsFourPickupsLessThoseWaitingToComeBack) {
  ManagedScene arena;
  arena.world.scene.harness.Step(2);
  std::vector<PowerUp*> pickups = arena.Pickups();
  ASSERT_EQ(pickups.size(), 4u);
  // A set drops repeats, so two entries from four pickups mean that each template came up at least
  // once.
  std::set<Kind> kinds;
  for (PowerUp* pickup : pickups) {
    arena.ExpectInsideTheBox(*pickup);
    kinds.insert(pickup->powerup);
  }
  EXPECT_EQ(kinds.size(), 2u) << "both templates drawn";
  std::set<float> xs;
  for (PowerUp* pickup : pickups) xs.insert(pickup->transform().position().x);
  EXPECT_EQ(xs.size(), 4u) << "each at a point of its own";

  // The player runs into one.
  arena.player->transform().SetPosition(pickups[0]->transform().position() - Vector3{0, 0.5f, 0});
  arena.world.scene.harness.Step();
  ASSERT_EQ(arena.Pickups().size(), 3u);
  // Moved out again at once, so that the player cannot take a second pickup or the one that comes
  // back.
  arena.player->transform().SetPosition({0, 10, 0});
  arena.world.scene.harness.StepSeconds(4.95);
  EXPECT_EQ(arena.Pickups().size(), 3u) << "none back within five seconds";
  // 4.95 and 2.1 seconds make 7.05 since the touch, just past the longest wait, while the check
  // before stopped just short of the shortest.
  arena.world.scene.harness.StepSeconds(2.1);
  pickups = arena.Pickups();
  ASSERT_EQ(pickups.size(), 4u) << "one back within seven";
  for (PowerUp* pickup : pickups) arena.ExpectInsideTheBox(*pickup);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
