// The kick-them-off character: idle until started, the hop on leaving the ground, the constant-rate
// fall, the death height, kicks and their knock-back, the win freeze and name tags; and, on the
// game's own player template, what a fall and a landing show and what performance mode leaves out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "characters/kick.h"
#include "characters/name.h"
#include "characters/player_controller.h"
#include "content/character_art.h"
#include "content/game_sounds.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_api.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/particle_system.h"
#include "platform/testing/harness.h"
#include "scenes/characters.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

constexpr int kBotLayer = 9;

std::shared_ptr<AudioClip> Clip(const char* name) {
  return std::make_shared<AudioClip>(name, std::vector<float>(4410, 0.1f));
}

// Counts deaths and wins announced on the bus.
class DeathCounter : public Behaviour {
 public:
  int playerDeaths = 0;
  int botDeaths = 0;
  void OnEnable() override {
    EventManager::Listen(EventKind::ON_DIED, Listener::Of(this, &DeathCounter::Player));
    EventManager::Listen(EventKind::ON_BOT_DIED, Listener::Of(this, &DeathCounter::Bot));
  }
  void OnDisable() override {
    EventManager::Unlisten(EventKind::ON_DIED, Listener::Of(this, &DeathCounter::Player));
    EventManager::Unlisten(EventKind::ON_BOT_DIED, Listener::Of(this, &DeathCounter::Bot));
  }

 private:
  void Player() { ++playerDeaths; }
  void Bot() { ++botDeaths; }
};

std::shared_ptr<const AnimatorController> Controller() {
  AnimatorControllerBuilder builder("character");
  builder.Bool("isMoving")
      .Bool("isFalling")
      .Bool("isJumping")
      .Trigger("jumpToAir")
      .Trigger("kick")
      .Trigger("dance");
  builder.State("Idle", 1, true);
  builder.State("Kick", 0.4f, false);
  builder.State("Dance", 1, true);
  builder.FromAnyState("Kick").If("kick").Duration(0);
  builder.FromAnyState("Dance").If("dance").Duration(0);
  return builder.Build();
}

// A floor 20 x 20 with its top at y = 0, a bus, an audio manager, and characters made on demand.
struct Arena {
  Harness harness;
  std::shared_ptr<AudioClip> jump = Clip("jump");
  std::shared_ptr<AudioClip> wohoo = Clip("wohoo");
  Ref<DeathCounter> deaths;
  Prefab coins{"Coins", [](Engine& engine) -> GameObject& { return engine.CreateGameObject("Coins"); }};
  Prefab tag{"Tag", [](Engine& engine) -> GameObject& {
               GameObject& object = engine.CreateGameObject("Tag");
               object.SetTag("Name");
               object.transform().SetLocalPosition({0.3f, 1.6f, 0.2f});
               object.AddComponent<Name>();
               return object;
             }};

  Arena() {
    harness.RegisterScene(1, [this](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
      deaths = engine.CreateGameObject("Deaths").AddComponent<DeathCounter>();
      GameObject& floor = engine.CreateGameObject("Floor");
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    });
    harness.LoadScene(1);
  }

  PlayerController& Character(const char* tagName, Vector3 at, bool started = true) {
    GameObject& root = harness.Engine().CreateGameObject(tagName);
    root.SetTag(tagName);
    root.SetLayer(std::string_view(tagName) == "Bot" ? kBotLayer : 0);
    root.transform().SetPosition(at);
    auto& body = root.AddComponent<CharacterController>();
    body.SetRadius(0.4f);
    body.SetHeight(1.0f);
    auto& controller = root.AddComponent<PlayerController>();
    controller.jumpSfx = jump.get();
    controller.wohooSfx = wohoo.get();
    controller.botLayer = LayerMask::Of(kBotLayer);
    controller.radius = 1.5f;
    controller.mass = 2;
    controller.kickCooldown = 0.6f;
    controller.namePrefab = tag;
    GameObject& model = harness.Engine().CreateGameObject("Model");
    model.transform().SetParent(&root.transform(), false);
    model.AddComponent<Animator>().SetController(Controller());
    model.AddComponent<Kick>().moneyParticle = coins;
    if (started) controller.StartMove();
    return controller;
  }

  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const PlayedClip& p : harness.PlayedClips()) names.push_back(p.clip);
    return names;
  }
};

TEST(PlayerControllerTest, IdleUntilStartedThenFallsAtTheGravityRateTimesTheStepTwice) {
  Arena arena;
  PlayerController& player = arena.Character("Player", {0, 5, 0}, false);
  player.jumpDuration = 0;  // straight into the falling phase
  arena.harness.StepSeconds(1);
  EXPECT_FLOAT_EQ(player.transform().position().y, 5);  // hangs in mid-air until started

  player.StartMove();
  arena.harness.SetFrameTime(0.02);
  arena.harness.Step();  // the step that starts it
  const float before = player.transform().position().y;
  arena.harness.Step();
  // 80 * 0.02 * 0.02 per step with the defaults.
  EXPECT_NEAR(before - player.transform().position().y, 0.032f, 1e-4f);
  EXPECT_TRUE(player.animator->GetBool("isFalling"));
}

struct LedgeCase {
  const char* name;
  double stepOffAt;  // seconds after the scene loaded
  bool hops;
};

class LeavingTheGround : public ::testing::TestWithParam<LedgeCase> {};

TEST_P(LeavingTheGround, HopsOnlyOnceTheSceneHasSettled) {
  const LedgeCase& c = GetParam();
  Arena arena;
  arena.harness.SetFrameTime(0.02);
  arena.harness.StepSeconds(c.stepOffAt);
  PlayerController& player = arena.Character("Player", {0, 3, 0});
  player.jumpValue = 200;
  player.gravity = 200;
  arena.harness.Step(2);  // starts, then its first airborne step
  const float start = player.transform().position().y;
  arena.harness.StepSeconds(0.3);
  const float later = player.transform().position().y;
  if (c.hops) {
    EXPECT_GT(later, start);
    EXPECT_TRUE(player.animator->GetBool("isJumping"));
  } else {
    EXPECT_LT(later, start);
  }
  arena.harness.StepSeconds(1);  // still in the air one second after the hop began
  const std::vector<std::string> expected =
      c.hops ? std::vector<std::string>{"jump", "wohoo"} : std::vector<std::string>{};
  EXPECT_EQ(arena.Played(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ledges, LeavingTheGround,
                         ::testing::Values(LedgeCase{"OneSecondIn", 1.0, true},
                                           LedgeCase{"RightAfterLoading", 0.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerControllerTest, NoWohooWhenLandedBeforeTheSecondIsUp) {
  Arena arena;
  arena.harness.StepSeconds(1);
  PlayerController& player = arena.Character("Player", {0, 0.7f, 0});
  player.jumpValue = 50;
  player.gravity = 2000;
  player.jumpDuration = 0.1f;
  arena.harness.StepSeconds(2);
  ASSERT_TRUE(player.characterController->isGrounded());
  EXPECT_EQ(arena.Played(), std::vector<std::string>{"jump"});
}

struct DeathCase {
  const char* tag;
  float y;
  int playerDeaths;
  int botDeaths;
};

class DeathHeight : public ::testing::TestWithParam<DeathCase> {};

TEST_P(DeathHeight, DiesOnceBelowSeventyAndTellsTheBus) {
  const DeathCase& c = GetParam();
  Arena arena;
  PlayerController& character = arena.Character(c.tag, {50, c.y, 0});
  character.gravity = 0;  // stays at the height it was put at
  character.jumpDuration = 0;
  Ref<GameObject> object = character.gameObject();
  arena.harness.Step(3);
  EXPECT_EQ(arena.deaths->playerDeaths, c.playerDeaths);
  EXPECT_EQ(arena.deaths->botDeaths, c.botDeaths);
  const bool died = c.playerDeaths + c.botDeaths > 0;
  EXPECT_EQ(static_cast<bool>(object), !died);
  const auto log = arena.harness.Log();
  const bool logged = std::find_if(log.begin(), log.end(), [](const std::string& line) {
                        return line.find("ON DIED TRIGGERED") != std::string::npos;
                      }) != log.end();
  EXPECT_EQ(logged, c.playerDeaths > 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, DeathHeight,
                         ::testing::Values(DeathCase{"Player", -70.0f, 0, 0},
                                           DeathCase{"Player", -70.01f, 1, 0}, DeathCase{"Bot", -70.0f, 0, 0},
                                           DeathCase{"Bot", -70.01f, 0, 1}, DeathCase{"Bot", -500.0f, 0, 1}),
                         [](const auto& info) {
                           return std::string(info.param.tag) +
                                  (info.param.y < -70.005f ? "Below" : "AtTheLine") +
                                  std::to_string(info.index);
                         });

// The player beside a bot; the kick fires its strike by hand, as the animation event would.
struct KickScene : Arena {
  PlayerController* player = nullptr;
  PlayerController* bot = nullptr;
  Kick* kick = nullptr;
  explicit KickScene(Vector3 botAt = {1.0f, 0.55f, 0}) {
    harness.SetFrameTime(0.02);
    player = &Character("Player", {0, 0.55f, 0});
    bot = &Character("Bot", botAt);
    kick = player->gameObject().GetComponentInChildren<Kick>();
    harness.Step(10);  // settle on the floor
  }
  bool KickStarted() const {
    return std::any_of(kick->tempObjs.begin(), kick->tempObjs.end(),
                       [](const Ref<Collider>& c) { return bool(c); });
  }
};

TEST(PlayerControllerTest, FirstKickOnlyAfterTwoSecondsThenOncePerCooldown) {
  KickScene scene;
  scene.harness.StepSeconds(1.6);  // about 1.8 s of active steps
  EXPECT_FALSE(scene.KickStarted());
  scene.harness.StepSeconds(0.3);
  ASSERT_TRUE(scene.KickStarted());
  scene.kick->KickPlayers();
  EXPECT_FALSE(scene.KickStarted());  // emptied, length kept
  EXPECT_EQ(scene.kick->tempObjs.size(), 1u);
  scene.harness.StepSeconds(0.4);
  EXPECT_FALSE(scene.KickStarted());  // cooling down
}

TEST(PlayerControllerTest, AStrikePushesTheBotAwayHorizontallyAndShowersCoins) {
  KickScene scene({1.0f, 0.55f, 0.3f});
  scene.harness.StepSeconds(2);
  ASSERT_TRUE(scene.KickStarted());
  const Vector3 before = scene.bot->transform().position();
  scene.kick->KickPlayers();
  EXPECT_GT(scene.bot->impact.magnitude(), 0);
  EXPECT_FLOAT_EQ(scene.bot->impact.y, 0);
  EXPECT_NEAR(scene.bot->impact.magnitude(), 40.0f / 2.0f, 1e-3f);  // force / mass
  EXPECT_NE(scene.harness.Engine().Find("Coins"), nullptr);
  scene.kick->KickPlayers();  // the same strike again pushes nobody
  EXPECT_NEAR(scene.bot->impact.magnitude(), 20.0f, 1e-3f);

  scene.harness.StepSeconds(1.6);
  const Vector3 moved = scene.bot->transform().position() - before;
  EXPECT_GT(moved.x, 2.0f);  // away from the player, who stands at the origin
  EXPECT_GT(moved.z, 0.3f);
  EXPECT_LE(scene.bot->impact.magnitude(), 0.2f);
  EXPECT_EQ(scene.harness.Engine().Find("Coins"), nullptr);  // gone 1.5 s later
}

TEST(PlayerControllerTest, OnlyThePlayerKicksAndOnlyBotsInReach) {
  struct Case {
    const char* kicker;
    const char* other;
    Vector3 otherAt;
    bool kicks;
  };
  const Case cases[] = {
      {"Player", "Bot", {1.0f, 0.55f, 0}, true},
      {"Player", "Bot", {2.5f, 0.55f, 0}, false},      // out of reach
      {"Player", "Player2", {1.0f, 0.55f, 0}, false},  // not on the bot layer
      {"Bot", "Bot", {1.0f, 0.55f, 0}, false},         // bots never kick
  };
  for (const Case& c : cases) {
    Arena arena;
    PlayerController& kicker = arena.Character(c.kicker, {0, 0.55f, 0});
    arena.Character(c.other, c.otherAt);
    arena.harness.StepSeconds(3);
    Kick* kick = kicker.gameObject().GetComponentInChildren<Kick>();
    EXPECT_EQ(!kick->tempObjs.empty(), c.kicks) << c.kicker << " near " << c.other << " at x " << c.otherAt.x;
  }
}

TEST(PlayerControllerTest, AKickAtANonBotInReachPushesNobody) {
  Arena arena;
  arena.harness.SetFrameTime(0.02);
  PlayerController& player = arena.Character("Player", {0, 0.55f, 0});
  PlayerController& decoy = arena.Character("Bot", {1, 0.55f, 0});
  decoy.gameObject().SetTag("Untagged");  // on the bot layer, but not a bot
  arena.harness.StepSeconds(2.2);
  Kick* kick = player.gameObject().GetComponentInChildren<Kick>();
  ASSERT_FALSE(kick->tempObjs.empty());
  kick->KickPlayers();
  EXPECT_FLOAT_EQ(decoy.impact.magnitude(), 0);
}

TEST(PlayerControllerTest, AWeakImpactNoLongerMovesButKeepsDecaying) {
  Arena arena;
  arena.harness.SetFrameTime(0.02);
  PlayerController& bot = arena.Character("Bot", {0, 0.55f, 0});
  arena.harness.Step(10);
  bot.impact = {0.19f, 0, 0};
  const float x = bot.transform().position().x;
  arena.harness.Step(5);
  EXPECT_FLOAT_EQ(bot.transform().position().x, x);
  EXPECT_LT(bot.impact.x, 0.19f * 0.7f);
  EXPECT_GT(bot.impact.x, 0);
}

TEST(PlayerControllerTest, AddImpactIgnoresHeightAndZeroDirections) {
  Arena arena;
  PlayerController& bot = arena.Character("Bot", {0, 0.55f, 0});
  bot.mass = 4;
  bot.AddImpact({0, 5, 0}, 40);
  EXPECT_FLOAT_EQ(bot.impact.magnitude(), 0);
  bot.AddImpact({3, 10, 4}, 40);
  EXPECT_NEAR(bot.impact.x, 0.6f * 10, 1e-4f);
  EXPECT_NEAR(bot.impact.z, 0.8f * 10, 1e-4f);
  EXPECT_FLOAT_EQ(bot.impact.y, 0);
}

TEST(PlayerControllerTest, TheWinFreezesEveryCharacterEvenInMidAirAndTheyDance) {
  Arena arena;
  PlayerController& player = arena.Character("Player", {0, 0.55f, 0});
  PlayerController& flying = arena.Character("Bot", {4, 6, 0});
  flying.Horizontal = 1;
  arena.harness.Step(5);
  EventManager::Trigger(EventKind::ON_WIN);
  const Vector3 at = flying.transform().position();
  arena.harness.StepSeconds(1);
  EXPECT_EQ(flying.transform().position(), at);
  for (PlayerController* c : {&player, &flying}) {
    EXPECT_FALSE(c->canMove);
    EXPECT_FLOAT_EQ(c->gravity, 0);
    EXPECT_EQ(c->animator->currentStateName(), "Dance");
  }
}

TEST(PlayerControllerTest, FacesTheWayItWalks) {
  Arena arena;
  PlayerController& player = arena.Character("Player", {0, 0.55f, 0});
  player.speed = 250;
  player.Horizontal = 1;
  arena.harness.StepSeconds(1);
  EXPECT_NEAR(player.transform().forward().x, 1, 1e-4f);
  EXPECT_GT(player.transform().position().x, 4);  // 250 * 0.02 = 5 units a second
  player.Horizontal = 0;
  arena.harness.StepSeconds(0.2);
  EXPECT_NEAR(player.transform().forward().x, 1, 1e-4f);  // no input keeps the heading
}

TEST(PlayerControllerTest, NamesOffGivesBotsNoTagButThePlayerAlwaysOne) {
  for (const bool namesOn : {true, false}) {
    Arena arena;
    GameObject& managers = arena.harness.Engine().CreateGameObject("GameManager");
    auto& game = managers.AddComponent<GameManager>();
    if (!namesOn) game.ToggleNames();
    PlayerController& player = arena.Character("Player", {0, 0.55f, 0});
    PlayerController& bot = arena.Character("Bot", {3, 0.55f, 0});
    player.SetName("Ann", false);
    bot.SetName("Bob", true);
    ASSERT_TRUE(player.charName) << namesOn;
    EXPECT_FLOAT_EQ(player.charName->transform().localPosition().y, 1.6f);  // the template's
    EXPECT_EQ(static_cast<bool>(bot.charName), namesOn);
    if (namesOn) {
      const Vector3 local = bot.charName->transform().localPosition();
      EXPECT_EQ(local, (Vector3{0.3f, 0.478f, 0.2f}));
      bot.SetName("Bea", true);  // the tag is reused, not doubled
      EXPECT_EQ(bot.gameObject().GetComponentsInChildren<Name>().size(), 1u);
    }
  }
}

// The game's player template over a floor 40 x 40 (top at y = 0), with the round's bus, sound and
// game managers. The player hangs where it is put until started. A frame is one physics step.
struct TemplateScene {
  Harness harness;
  Ref<PlayerController> player;

  explicit TemplateScene(Vector3 at, bool performanceMode = false) {
    harness.RegisterScene(1, [this, at, performanceMode](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
      engine.CreateGameObject("GameManager").AddComponent<GameManager>().performanceMode = performanceMode;
      GameObject& floor = engine.CreateGameObject("Floor");
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
      GameObject& body = engine.Instantiate(scenes::PlayerTemplate());
      body.transform().SetPosition(at);
      player = body.GetComponent<PlayerController>();
    });
    harness.LoadScene(1);
    harness.SetFrameTime(0.02);
    harness.StepSeconds(1);  // past the half second after loading that a hop waits for
    player->StartMove();
  }

  // The player's effect objects of that name.
  std::vector<ParticleSystem*> Effects(std::string_view name) const {
    std::vector<ParticleSystem*> found;
    for (Transform* child : player->transform().children()) {
      if (child->gameObject().name() == name)
        found.push_back(child->gameObject().GetComponent<ParticleSystem>());
    }
    return found;
  }
  // Game times at which the clip was played.
  std::vector<double> Plays(const std::shared_ptr<AudioClip>& clip) {
    std::vector<double> times;
    for (const PlayedClip& p : harness.PlayedClips()) {
      if (p.clip == clip->name()) times.push_back(p.time);
    }
    return times;
  }
};

// What one frame of the player showed: its animator's parameters and its effects.
struct Sample {
  bool grounded = false;
  bool isMoving = false;
  bool isJumping = false;
  bool isFalling = false;
  bool jumpToAir = false;
  int landEffects = 0;
  int flyingEffects = 0;
  bool landShows = false;
  bool flyingEmits = false;
  bool smokeShows = false;
};

std::ostream& operator<<(std::ostream& os, const Sample& s) {
  return os << (s.grounded ? "grounded" : "airborne") << " moving " << s.isMoving << " jumping "
            << s.isJumping << " falling " << s.isFalling << " jumpToAir " << s.jumpToAir << " land effects "
            << s.landEffects << " flying effects " << s.flyingEffects << " land shows " << s.landShows
            << " flying emits " << s.flyingEmits;
}

std::vector<Sample> Record(TemplateScene& scene, double seconds) {
  std::vector<Sample> samples;
  const int frames = static_cast<int>(seconds / scene.harness.frameTime() + 0.5);
  for (int i = 0; i < frames; ++i) {
    scene.harness.Step();
    const PlayerController& p = *scene.player;
    Sample s;
    s.grounded = p.characterController->isGrounded();
    s.isMoving = p.animator->GetBool("isMoving");
    s.isJumping = p.animator->GetBool("isJumping");
    s.isFalling = p.animator->GetBool("isFalling");
    s.jumpToAir = p.animator->GetBool("jumpToAir");
    const auto land = scene.Effects("Land Effect");
    const auto flying = scene.Effects("Flying Effect");
    s.landEffects = static_cast<int>(land.size());
    s.flyingEffects = static_cast<int>(flying.size());
    s.landShows = std::any_of(land.begin(), land.end(), [](ParticleSystem* e) { return e->isPlaying(); });
    s.flyingEmits =
        std::any_of(flying.begin(), flying.end(), [](ParticleSystem* e) { return e->isEmitting(); });
    s.smokeShows = p.smokeEffect && p.smokeEffect->isPlaying();
    samples.push_back(s);
  }
  return samples;
}

using Frames = std::vector<Sample>::const_iterator;

// Expects `holds` of every frame from `begin` to `end` and names the first frame where it does not.
template <class Holds>
void ExpectEvery(const std::vector<Sample>& samples, Frames begin, Frames end, const char* what,
                 Holds holds) {
  const Frames miss = std::find_if_not(begin, end, holds);
  EXPECT_TRUE(miss == end) << what << ": not so at frame " << (miss - samples.begin()) << ", " << *miss;
}

// A drop from high up: the hop, the fall with its trail, then the landing and the dust it raises.
// `landEffectsBefore` is how many landing effects the player carried before it.
void ExpectOneFallAndLanding(const std::vector<Sample>& fall, int landEffectsBefore) {
  const Frames first = fall.begin();
  // The step whose move touches the floor; the controller sees the ground from the next one on.
  const Frames touchdown = std::find_if(first, fall.end(), [](const Sample& s) { return s.grounded; });
  ASSERT_TRUE(touchdown != fall.end() && touchdown + 1 != fall.end()) << "never landed";
  const Frames landing = touchdown + 1;
  const Frames hop = std::find_if(first, touchdown, [](const Sample& s) { return s.isJumping; });
  const Frames falling = std::find_if(first, touchdown, [](const Sample& s) { return s.isFalling; });
  ASSERT_TRUE(hop < falling && falling < touchdown) << "a hop on leaving the ground, then a fall";

  ExpectEvery(fall, first, touchdown, "no landing dust in the air",
              [&](const Sample& s) { return s.landEffects == landEffectsBefore && !s.landShows; });
  ExpectEvery(fall, first, falling, "no trail and no jumpToAir before the fall",
              [](const Sample& s) { return !s.flyingEmits && !s.jumpToAir; });
  ExpectEvery(fall, hop, falling, "hopping", [](const Sample& s) { return s.isJumping && !s.isFalling; });
  ExpectEvery(fall, falling, touchdown, "falling, jumpToAir set, one trail playing", [](const Sample& s) {
    return s.isFalling && !s.isJumping && s.jumpToAir && s.flyingEffects == 1 && s.flyingEmits;
  });

  EXPECT_TRUE(landing->landShows) << "dust on the frame of the landing";
  ExpectEvery(fall, landing, fall.end(), "standing on the ground",
              [](const Sample& s) { return s.grounded && !s.isFalling && !s.isMoving; });
  ExpectEvery(fall, landing, fall.end(),
              "one landing effect, made at the first landing and played again after",
              [](const Sample& s) { return s.landEffects == 1; });
  ExpectEvery(fall, landing, fall.end(), "the trail stopped on landing",
              [](const Sample& s) { return s.flyingEffects == 1 && !s.flyingEmits; });
}

TEST(PlayerTemplateTest, FallsLandsWalksAndFallsAgainShowingEachPhase) {
  // High enough that the fall outlasts the cheer a second after the hop.
  TemplateScene scene({0, 40, 0});
  PlayerController& player = *scene.player;
  const auto& sounds = content::GameSounds::Of(scene.harness.Engine());

  ExpectOneFallAndLanding(Record(scene, 2), 0);

  player.Horizontal = 1;
  const std::vector<Sample> walk = Record(scene, 0.5);
  player.Horizontal = 0;
  const std::vector<Sample> stand = Record(scene, 0.5);
  ExpectEvery(walk, walk.begin(), walk.end(), "walking",
              [](const Sample& s) { return s.grounded && s.isMoving; });
  ExpectEvery(stand, stand.begin(), stand.end(), "standing", [](const Sample& s) { return !s.isMoving; });
  EXPECT_FALSE(stand.back().landShows) << "the first landing's dust has settled";

  // Lifted high up again; the trigger is cleared so that only the second fall can set it.
  player.animator->ResetTrigger("jumpToAir");
  player.transform().SetPosition({player.transform().position().x, 40, 0});
  ExpectOneFallAndLanding(Record(scene, 2), 1);

  // A jump sound as each hop begins and the cheer a second later, both still in the air.
  const std::vector<double> jumps = scene.Plays(sounds.jump);
  const std::vector<double> cheers = scene.Plays(sounds.wohoo);
  ASSERT_EQ(jumps.size(), 2u);
  ASSERT_EQ(cheers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(cheers[i] - jumps[i], 1.0, 0.03) << "hop " << i;
}

struct PerformanceCase {
  const char* name;
  bool performanceMode;
  bool smoke;
  bool flying;
  bool death;
};

void PrintTo(const PerformanceCase& c, std::ostream* os) {
  *os << c.name;
}

class PerformanceModeEffects : public ::testing::TestWithParam<PerformanceCase> {};

TEST_P(PerformanceModeEffects, LeavesOutTheDecorativeEffectsButNotTheLandingDust) {
  const PerformanceCase& c = GetParam();
  TemplateScene scene({0, 6, 0}, c.performanceMode);
  // A fall, a landing and long enough on the ground for the walker's dust puff.
  const std::vector<Sample> samples = Record(scene, 4);
  const auto any = [&](bool Sample::*field) {
    return std::any_of(samples.begin(), samples.end(), [&](const Sample& s) { return s.*field; });
  };
  EXPECT_EQ(any(&Sample::smokeShows), c.smoke) << "dust puff";
  EXPECT_EQ(any(&Sample::flyingEmits), c.flying) << "falling trail";
  EXPECT_EQ(scene.Effects("Flying Effect").size(), c.flying ? 1u : 0u);
  EXPECT_TRUE(any(&Sample::landShows)) << "landing dust";

  // Then over the sea, under the death line.
  scene.player->transform().SetPosition({100, -71, 0});
  scene.harness.Step(3);
  ASSERT_FALSE(scene.player) << "died";
  EXPECT_EQ(scene.harness.Engine().Find("Death Effect") != nullptr, c.death) << "splash";
}

INSTANTIATE_TEST_SUITE_P(Modes, PerformanceModeEffects,
                         ::testing::Values(PerformanceCase{"Off", false, true, true, true},
                                           PerformanceCase{"On", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
