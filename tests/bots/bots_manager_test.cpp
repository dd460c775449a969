// The bot roster: spawning at the countdown, the tier's tuning record, names and the win check.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bots/ai.h"
#include "bots/bot.h"
#include "bots/bots_manager.h"
#include "characters/name.h"
#include "characters/player_controller.h"
#include "content/character_art.h"
#include "core/audio_manager.h"
#include "core/characters_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/store/memory_settings_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/text.h"
#include "scenes/characters.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using State = GameManager::GameState;
using Ranks = Constants::Ranks;

namespace {

// Counts the wins announced on the bus.
class WinCounter : public Behaviour {
 public:
  int wins = 0;
  // Listener::Of builds a fresh listener from the same object and method here and in OnDisable, so
  // the pair must name the same method for the removal to match what was added.
  void OnEnable() override { EventManager::Listen(EventKind::ON_WIN, Listener::Of(this, &WinCounter::Won)); }
  void OnDisable() override {
    EventManager::Unlisten(EventKind::ON_WIN, Listener::Of(this, &WinCounter::Won));
  }

 private:
  void Won() { ++wins; }
};

// Whether a character carries the tile-seeking brain, and whether it is switched on.
enum class Brain { None, Off, On };

// Returns a name with a builder function. The builder runs later, once per character made, so it
// captures its arguments by value; references would dangle as soon as this call returned.
Prefab CharacterTemplate(std::string name, std::string tag, Brain brain = Brain::None) {
  return {name, [name, tag, brain](Engine& engine) -> GameObject& {
            GameObject& character = engine.CreateGameObject(name);
            character.SetTag(tag);
            // Leaning over, so that "below the bot" is not "below in the world".
            character.transform().SetLocalRotation(Quaternion::Euler({0, 0, 90}));
            auto& body = character.AddComponent<PlayerController>();
            // The name tag is a template too, with its own builder. Inside it, tag is the new
            // object and hides the outer tag string. NameOf reads the nameText link set here, so a
            // tag without it would count as unnamed.
            body.namePrefab = {"NameTag", [](Engine& e) -> GameObject& {
                                 GameObject& tag = e.CreateGameObject("NameTag");
                                 tag.AddComponent<Name>().nameText = tag.AddComponent<Text>();
                                 return tag;
                               }};
            // Off still adds the component and only disables it, which lets a test tell a marked
            // character from one with no brain at all.
            if (brain != Brain::None) character.AddComponent<AI>().SetEnabled(brain == Brain::On);
            return character;
          }};
}

// An arena of the kick-them-off rounds with its roster. The GameManager only holds the round state
// (disabled, so that the win does not change it); the test sets the state.
struct Arena {
  // SpawnSounds and the timing test recognise this clip by its name "spawn", so the name must stay
  // in step with them.
  std::shared_ptr<AudioClip> spawnSound =
      std::make_shared<AudioClip>("spawn", std::vector<float>(4410, 0.1f));
  std::vector<std::shared_ptr<const BotProfile>> tiers;
  std::shared_ptr<const BotProfile> sceneProfile = std::make_shared<BotProfile>();
  // Declared after the clip and the profiles, so it is destroyed before them. The roster gets the
  // clip as a raw pointer, which therefore stays valid while the scene objects exist.
  Harness harness;
  BotsManager* roster = nullptr;
  Text* label = nullptr;
  WinCounter* counter = nullptr;
  std::vector<Vector3> spawnAt;

  // Builds both scenes and runs one frame before returning. The scene builder captures this and
  // fills the raw pointers below, so an Arena must stay where it was constructed.
  explicit Arena(int spawnPoints, std::function<void(BotsManager&)> tune = {}, HarnessOptions options = {})
      : harness(std::move(options)) {
    // Six tiers and one more record that no tier picks.
    for (int i = 0; i < 7; ++i)
      tiers.push_back(std::make_shared<BotProfile>(BotProfile{.searchRadius = float(i)}));
    // Each point differs on two axes, so a bot at the wrong point shows up: point 3 is at (3, 0.5,
    // -6).
    for (int i = 0; i < spawnPoints; ++i) spawnAt.push_back({float(i), 0.5f, -2.0f * float(i)});
    harness.RegisterScene(0, [](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
    });
    harness.RegisterScene(1, [this, tune](Engine& engine) {
      engine.CreateGameObject("GameManager").AddComponent<GameManager>().SetEnabled(false);
      auto& characters = engine.CreateGameObject("CharactersManager").AddComponent<CharactersManager>();
      characters.playerPrefab = {CharacterTemplate("stickman", "Player"),
                                 CharacterTemplate("hero", "Player")};
      counter = &engine.CreateGameObject("counter").AddComponent<WinCounter>();
      label = &engine.CreateGameObject("debug").AddComponent<Text>();
      // A known starting text: when a test later reads "?", the roster has put no other label
      // there.
      label->text = "?";

      // The spawn points live under their own holder; the bots go under the roster.
      GameObject& holder = engine.CreateGameObject("spawn points");
      holder.transform().SetPosition({-40, 3, 7});
      GameObject& rosterObject = engine.CreateGameObject("BotsManager");
      // The holder and the roster stand at different places so that local and world positions
      // cannot be confused. Point 1 is at (-39, 3.5, 5) in the world, while its bot belongs at
      // (101, 0.5, 48).
      rosterObject.transform().SetPosition({100, 0, 50});
      roster = &rosterObject.AddComponent<BotsManager>();
      for (const Vector3& at : spawnAt) {
        GameObject& point = engine.CreateGameObject("spawn");
        point.transform().SetParent(&holder.transform(), false);
        point.transform().SetLocalPosition(at);
        roster->botsSpawnPos.push_back(point.transform());
      }
      roster->botPrefabs = {CharacterTemplate("botA", "Bot"), CharacterTemplate("botB", "Bot")};
      roster->names = {"Ada", "Bo", "Cy"};
      roster->profiles = tiers;
      roster->botProfile = sceneProfile;
      roster->spawnBotSfx = spawnSound.get();
      roster->spawnBotEffect = {"SpawnEffect",
                                [](Engine& e) -> GameObject& { return e.CreateGameObject("SpawnEffect"); }};
      roster->debugTxt = label;
      // Runs after all the defaults are set, so a test can replace any of them, and before the
      // first frame and the countdown.
      if (tune) tune(*roster);
    });
    harness.LoadScene(0);
    harness.LoadScene(1);
    harness.Step();
  }

  // Looks only at the roster's direct children, in child order. Characters that a test
  // instantiates on its own are not counted even when tagged "Bot", and the effect objects below a
  // bot are not reached.
  std::vector<GameObject*> Bots() const {
    std::vector<GameObject*> bots;
    for (Transform* child : roster->transform().children()) {
      if (child->gameObject().CompareTag("Bot")) bots.push_back(&child->gameObject());
    }
    return bots;
  }
  int SpawnSounds() {
    int plays = 0;
    // The comparison adds 1 for a match and 0 otherwise. The count covers the harness's whole list
    // of played clips, not just those since the last call.
    for (const PlayedClip& played : harness.PlayedClips()) plays += played.clip == "spawn";
    return plays;
  }
  void Countdown() { EventManager::Trigger(EventKind::COUNTDOWN_STARTED); }
};

// The text of the character's name tag; "" without one.
std::string NameOf(const GameObject& character) {
  const auto* tag = character.GetComponentInChildren<Name>(true);
  return tag && tag->nameText ? tag->nameText->text : "";
}

// Searches direct children only and returns the first match, or null, so callers must check before
// they use the result.
GameObject* ChildNamed(const GameObject& object, std::string_view name) {
  for (Transform* child : object.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
  }
  return nullptr;
}

TEST(BotRoster, SpawnsOneBotPerSpawnPointATenthOfASecondApart) {
  struct Case {
    int spawnPoints;
    int sounds;
  };
  // With five bots the sound goes with bots 0, 2 and 4, hence three plays; a single bot still gets
  // one.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 3}}) {
    Arena arena(c.spawnPoints);
    const double start = Time::time();
    arena.Countdown();
    std::vector<double> appeared;
    // A bot made inside the countdown call itself exists before any frame has run, so it is logged
    // at the start time.
    if (!arena.Bots().empty()) appeared.push_back(start);
    while (Time::time() < start + 1) {
      arena.harness.Step();
      // Logs at most one time per frame. Two bots arriving in the same frame would leave this list
      // shorter than the roster, which the size check below catches.
      if (arena.Bots().size() > appeared.size()) appeared.push_back(Time::time());
    }

    const std::vector<GameObject*> bots = arena.Bots();
    ASSERT_EQ(bots.size(), std::size_t(c.spawnPoints));
    ASSERT_EQ(appeared.size(), bots.size()) << "one bot at a time";
    EXPECT_EQ(arena.roster->BotsLeft(), c.spawnPoints);
    EXPECT_EQ(arena.SpawnSounds(), c.sounds) << "the spawn sound plays for every other bot";
    std::vector<double> soundTimes;
    for (const PlayedClip& played : arena.harness.PlayedClips()) {
      if (played.clip == "spawn") {
        EXPECT_FLOAT_EQ(played.volume, 1.0f);
        soundTimes.push_back(played.time);
      }
    }
    for (std::size_t k = 0; k < bots.size(); ++k) {
      // Bot 3 is due 0.3 s after the countdown. Spawning can only be seen at frame boundaries, so
      // one frame of deviation is allowed.
      EXPECT_NEAR(appeared[k] - start, 0.1 * double(k), arena.harness.frameTime()) << "bot " << k;
      if (k % 2 == 0) {
        // Only even bots have a sound, so bot 4 pairs with entry 2 of the sound times.
        EXPECT_NEAR(soundTimes[k / 2], appeared[k], 1e-5) << "with bot " << k;
      }
      // In the roster's space, at the spawn point's local position whatever its holder is.
      EXPECT_EQ(bots[k]->transform().localPosition(), arena.spawnAt[k]);
      EXPECT_NEAR(Vector3::Distance(bots[k]->transform().position(), Vector3{100, 0, 50} + arena.spawnAt[k]),
                  0, 1e-4);
      GameObject* effect = ChildNamed(*bots[k], "SpawnEffect");
      ASSERT_NE(effect, nullptr);
      // Under the template's quarter turn about Z, this local offset points along the world's +X,
      // so an offset applied in world space would not give this local position.
      EXPECT_EQ(effect->transform().localPosition(), (Vector3{0, -0.759f, 0}))
          << "below the bot, in its own space";
    }
  }
}

TEST(BotRoster, NamesEveryActiveObjectCarryingATileSeekingBrainOnceAllHaveSpawned) {
  for (const bool namesOn : {true, false}) {
    SCOPED_TRACE(namesOn ? "names on" : "names off");
    auto store = std::make_shared<MemorySettingsStore>();
    // The setting is written before the arena is built, and the store is handed over through the
    // harness options.
    store->SetInt("NamesOn", namesOn ? 1 : 0);
    // The spawned bots carry a switched-off brain, which marks them all the same.
    Arena arena(4,
                [](BotsManager& roster) {
                  roster.botPrefabs = {CharacterTemplate("botA", "Bot", Brain::Off),
                                       CharacterTemplate("botB", "Bot", Brain::Off)};
                },
                {.store = store});
    // Around them: a body with a working brain, a body with none, a brain with no body, and a
    // marked body that is switched off.
    Engine& engine = arena.harness.Engine();
    GameObject& steered = Instantiate(CharacterTemplate("steered", "Bot", Brain::On));
    GameObject& unmarked = Instantiate(CharacterTemplate("unmarked", "Bot", Brain::None));
    GameObject& bodiless = engine.CreateGameObject("brain without a body");
    bodiless.AddComponent<AI>();
    GameObject& parked = Instantiate(CharacterTemplate("parked", "Bot", Brain::Off));
    parked.SetActive(false);
    arena.Countdown();
    // The four bots are due at 0, 0.1, 0.2 and 0.3 s, so at 0.35 s the last one is out and the
    // names must still be missing. The next 0.65 s leave time for them to appear.
    arena.harness.StepSeconds(0.35);
    EXPECT_EQ(NameOf(steered), "") << "not before the last bot has spawned";
    arena.harness.StepSeconds(0.65);

    const std::vector<GameObject*> bots = arena.Bots();
    ASSERT_EQ(bots.size(), 4u);
    const std::set<std::string> pool{"Ada", "Bo", "Cy"};
    for (std::size_t k = 0; k < bots.size(); ++k) {
      if (!namesOn) {
        EXPECT_EQ(NameOf(*bots[k]), "") << "bot " << k;
        continue;
      }
      // Four bots share three names, so at least one name repeats; the check asks for membership
      // in the pool, not for uniqueness.
      EXPECT_TRUE(pool.contains(NameOf(*bots[k]))) << "bot " << k << " is called " << NameOf(*bots[k]);
    }
    // One check covers both settings: with names off the text is empty, and the empty string is
    // not in the pool.
    EXPECT_EQ(pool.contains(NameOf(steered)), namesOn);
    EXPECT_EQ(NameOf(unmarked), "");
    EXPECT_EQ(NameOf(parked), "");
    // A name tag would be a child of the object it names, so having no children shows that none
    // was made for an object without a body.
    EXPECT_EQ(bodiless.transform().childCount(), 0);
  }
}

// The kick-them-off arena's own bots: the wandering brain steers and the tile-seeking one, switched
// off, only marks them for their names.
TEST(BotRoster, NamesTheClassicArenasBots) {
  Arena arena(3, [](BotsManager& roster) {
    roster.botPrefabs = {scenes::BotTemplate(1), scenes::BotTemplate(2)};
  });
  arena.Countdown();
  arena.harness.StepSeconds(1);
  const std::vector<GameObject*> bots = arena.Bots();
  ASSERT_EQ(bots.size(), 3u);
  for (GameObject* bot : bots) {
    const std::string name = NameOf(*bot);
    EXPECT_TRUE(name == "Ada" || name == "Bo" || name == "Cy") << bot->name() << " is called " << name;
    ASSERT_NE(bot->GetComponent<AI>(), nullptr);
    EXPECT_FALSE(bot->GetComponent<AI>()->enabled());
    EXPECT_NE(bot->GetComponent<Bot>(), nullptr);
  }
}

TEST(BotRoster, PicksTemplatesAtRandomAndListensOnlyWhileEnabled) {
  Arena arena(40);
  arena.Countdown();
  // The fortieth bot is due at 3.9 s, which leaves 0.2 s to spare.
  arena.harness.StepSeconds(4.1);
  std::map<std::string, int> templates;
  for (GameObject* bot : arena.Bots()) ++templates[bot->name()];
  // If both templates are equally likely, forty draws all give the same one with a chance of about
  // 2 in a million million, so this does not fail by bad luck in practice.
  EXPECT_EQ(templates.size(), 2u);

  arena.roster->SetEnabled(false);
  arena.Countdown();
  EventManager::Trigger(EventKind::ON_BOT_DIED);
  // Half a second is enough for several spawns at 0.1 s apart, so a countdown that was still heard
  // would raise the bot count, and a death that was still heard would lower BotsLeft.
  arena.harness.StepSeconds(0.5);
  EXPECT_EQ(arena.Bots().size(), 40u);
  EXPECT_EQ(arena.roster->BotsLeft(), 40);
}

TEST(BotRoster, ChoosesTheProfileOfThePlayersTier) {
  struct Case {
    int tier;
    int profile;  // index into the tiers, -1 for the scene's start value
    const char* label;
  };
  const Case cases[] = {
      {0, 0, "bronze"},  {1, 1, "silver"},     {2, 2, "gold"},
      {3, 3, "diamond"}, {4, 4, "challenger"}, {5, 5, "?"},  // the sixth tier has no label
      {-1, -1, "?"},     {6, -1, "?"},                       // no such tier: the profile stays
  };
  // A fresh arena per case keeps one tier's profile and label from leaking into the next. Tier 6
  // matters because the list does hold a record at index 6, so a bound taken from the list's size
  // would wrongly pick it.
  for (const Case& c : cases) {
    Arena arena(1);
    CharactersManager::Instance->rank = static_cast<Ranks>(c.tier);
    // The rank must be set before this call. No frame runs between it and the checks, so the
    // profile and the label have to be chosen within the event itself.
    arena.Countdown();
    const auto& expected = c.profile < 0 ? arena.sceneProfile : arena.tiers[std::size_t(c.profile)];
    // Compares the pointers, so the roster must hold the very same record, not an equal copy.
    EXPECT_EQ(arena.roster->botProfile, expected) << "tier " << c.tier;
    EXPECT_EQ(arena.label->text, c.label) << "tier " << c.tier;
  }
}

TEST(BotRoster, OneProfileForTheWholeArenaOverridesTheTier) {
  struct Case {
    int all;
    int tier;
    const char* label;
  };
  // The label follows the override, not the player: with record 2 for all, a tier 4 player still
  // sees "gold" and not "challenger".
  for (const Case c : {Case{2, 0, "gold"}, Case{2, 4, "gold"}, Case{5, 1, "?"}}) {
    Arena arena(2, [&](BotsManager& roster) { roster.setProfileAll = roster.profiles[std::size_t(c.all)]; });
    CharactersManager::Instance->rank = static_cast<Ranks>(c.tier);
    arena.Countdown();
    // Both bots are due by 0.1 s, so the checks also show that spawning them leaves the chosen
    // profile in place.
    arena.harness.StepSeconds(0.3);
    EXPECT_EQ(arena.roster->botProfile, arena.tiers[std::size_t(c.all)]);
    EXPECT_EQ(arena.label->text, c.label) << "all " << c.all << ", tier " << c.tier;
  }
}

TEST(BotRoster, AnnouncesTheWinWhenTheLastBotDiesDuringTheGame) {
  struct Death {
    State state;
    int left;
    int wins;
  };
  // Three bots: deaths in the countdown bring the count to 0 without a win, the next death in the
  // game wins, and so does every one after it; no other state wins.
  const Death deaths[] = {
      {State::Countdawn, 2, 0}, {State::Game, 1, 0}, {State::Countdawn, 0, 0}, {State::Game, -1, 1},
      {State::Game, -2, 2},     {State::Win, -3, 2}, {State::Loose, -4, 2},    {State::Menu, -5, 2},
  };
  Arena arena(3);
  arena.Countdown();
  arena.harness.StepSeconds(0.5);
  for (const Death& d : deaths) {
    GameManager::Instance->gameState = d.state;
    // Fetched anew for every death, because a pointer kept from an earlier row could refer to a
    // bot that is gone.
    std::vector<GameObject*> bots = arena.Bots();
    if (!bots.empty()) {
      bots.front()->GetComponent<PlayerController>()->Die();
    } else {
      // With no bot left under the roster, the event is raised directly, which is how the count
      // gets below zero.
      EventManager::Trigger(EventKind::ON_BOT_DIED);
    }
    arena.harness.Step();
    EXPECT_EQ(arena.roster->BotsLeft(), d.left);
    EXPECT_EQ(arena.counter->wins, d.wins) << "at " << d.left << " left";
  }
  GameManager::Instance->gameState = State::Game;
  // The count is already negative here, so a roster that checked it every frame instead of on each
  // death would announce more wins.
  arena.harness.StepSeconds(1);
  EXPECT_EQ(arena.counter->wins, 2) << "the game state alone raises nothing";
}

TEST(BotRoster, DrawsNamesFromItsPool) {
  Arena arena(0, [](BotsManager& roster) {
    roster.names.clear();
    for (int i = 0; i < 700; ++i) roster.names.push_back(fmt::format("n{}", i));
  });
  std::set<std::string> english;
  // Some 29 draws fall on each of the 680 names. If they are equally likely, the chance that even
  // one is missed is about 1 in ten thousand million, so the exact size can be demanded.
  for (int i = 0; i < 20000; ++i) english.insert(arena.roster->GetRandomEnglishName());
  EXPECT_EQ(english.size(), 680u);
  EXPECT_TRUE(english.contains("n0"));
  EXPECT_TRUE(english.contains("n679"));
  EXPECT_FALSE(english.contains("n680")) << "the English pool ends at index 679";

  std::set<std::string> any;
  for (int i = 0; i < 20000; ++i) any.insert(arena.roster->GetRandomName());
  EXPECT_EQ(any.size(), 700u) << "every name of the pool, with replacement";

  // The pool is now far shorter than the 680 entries the English draw ranges over, so indexes past
  // its end must come back into it, and all three names must still turn up.
  arena.roster->names = {"Ada", "Bo", "Cy"};
  std::set<std::string> shortPool;
  for (int i = 0; i < 200; ++i) shortPool.insert(arena.roster->GetRandomEnglishName());
  EXPECT_EQ(shortPool, (std::set<std::string>{"Ada", "Bo", "Cy"})) << "a short pool wraps around";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
