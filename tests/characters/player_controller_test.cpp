// The kick-them-off character: idle until started, the hop on leaving the ground, the constant-rate
// fall, the death height, kicks and their knock-back, the win freeze and name tags.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/kick.h"
#include "characters/name.h"
#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/testing/harness.h"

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
  builder.Bool("isMoving").Bool("isFalling").Bool("isJumping").Trigger("jumpToAir").Trigger("kick").Trigger("dance");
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
                         ::testing::Values(DeathCase{"Player", -70.0f, 0, 0}, DeathCase{"Player", -70.01f, 1, 0},
                                           DeathCase{"Bot", -70.0f, 0, 0}, DeathCase{"Bot", -70.01f, 0, 1},
                                           DeathCase{"Bot", -500.0f, 0, 1}),
                         [](const auto& info) {
                           return std::string(info.param.tag) + (info.param.y < -70.005f ? "Below" : "AtTheLine") +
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
    return std::any_of(kick->tempObjs.begin(), kick->tempObjs.end(), [](const Ref<Collider>& c) { return bool(c); });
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
      {"Player", "Bot", {2.5f, 0.55f, 0}, false},     // out of reach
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

}  // namespace
