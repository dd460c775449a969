// The wandering bot brain and the direction probe.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "bots/bot.h"
#include "bots/direction_selector.h"
#include "bots/direction_trigger.h"
#include "characters/player_controller.h"
#include "core/event_manager.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

// What the brain has written, as (Vertical, Horizontal): the table's (x, y).
using Axes = std::pair<float, float>;

// Lookups here compare floats exactly, which holds as long as the brain copies its table entries
// into the axes without any arithmetic on them.
const std::set<Axes> kTable{{1, 0}, {-1, 0}, {0.5f, 0.8f}, {0.3f, -0.9f}, {-0.5f, -0.8f}, {-0.5f, 0.9f}};

// Vertical comes first, so that a pair lines up with the (x, y) of the brain's currentDirection;
// swapping the two would break each comparison with kTable.
Axes AxesOf(const PlayerController& body) {
  return {body.Vertical, body.Horizontal};
}

// Bots without a physics body: the brain only writes axes, so these are enough to watch it.
struct Crowd {
  Harness harness;
  std::vector<Bot*> bots;
  Collider* wall = nullptr;
  Collider* bound = nullptr;

  // The scene builder captures this and fills the plain pointers while the scene loads, so a Crowd
  // must stay where it was built. Wall and bound differ in their tag: only the bound carries
  // "BotsBound". Both lie far below the bots because the tests make contacts by calling
  // OnTriggerEnter themselves.
  explicit Crowd(int count, HarnessOptions options = {}) : harness(std::move(options)) {
    harness.RegisterScene(1, [this, count](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      for (int i = 0; i < count; ++i) {
        GameObject& bot = engine.CreateGameObject("bot");
        bot.SetTag("Bot");
        bot.AddComponent<PlayerController>();
        bots.push_back(&bot.AddComponent<Bot>());
      }
      GameObject& wallObject = engine.CreateGameObject("wall");
      wallObject.transform().SetPosition({0, -100, 0});
      wall = &wallObject.AddComponent<BoxCollider>();
      wall->SetIsTrigger(true);
      GameObject& boundObject = engine.CreateGameObject("bound");
      boundObject.SetTag("BotsBound");
      boundObject.transform().SetPosition({0, -200, 0});
      bound = &boundObject.AddComponent<BoxCollider>();
      bound->SetIsTrigger(true);
    });
    harness.LoadScene(1);
    harness.Step();  // the brains find their bodies at start
  }
  Bot& bot() { return *bots.front(); }
  // Reads the controller that the brain looked up at its start, so it is usable only after the
  // constructor's first Step.
  PlayerController& body(std::size_t i = 0) { return *bots[i]->controller; }
};

// Replaces the axes with a value no brain writes after each frame's routines have run, so that
// every frame in which the brain writes them is seen, even when it picks the same entry again.
class PickWatcher : public Behaviour {
 public:
  // Must lie outside everything the brain writes: the nudge uses -1 and 0, and the table stays
  // within -1 to 1.
  static constexpr float kUnset = 7;
  Ref<PlayerController> body;
  std::vector<std::pair<double, Axes>> picks;
  // Arming at the start keeps axes written before the watcher joined from being recorded as a
  // pick.
  void Start() override { Arm(); }
  // A write to either axis counts, and it gets the time of the frame it was seen in. Arming again
  // afterwards makes each write count once, but it also means the body holds 7 instead of its real
  // direction while the watcher is on.
  void LateUpdate() override {
    if (body->Vertical != kUnset || body->Horizontal != kUnset)
      picks.emplace_back(Time::time(), AxesOf(*body));
    Arm();
  }
  void Arm() {
    body->Vertical = kUnset;
    body->Horizontal = kUnset;
  }
};

// Bot 1 is the disabled control and the draw is judged on bots 2 to 399. Two independent even
// draws leave a quarter of those 398 bots still, about 100; the bounds of 0.15 and 0.35 accept
// roughly 60 to 139, wide enough for chance but not for axes that are drawn together.
TEST(BotNudge, AtGameStartEachAxisIsMinusOneOrZeroForExactlyOneSecond) {
  Crowd crowd(400);
  // Switched off only after the constructor's step, so its controller is already found and body(1)
  // can be read. The 0.25 on its axis would be lost if the event reached it.
  crowd.bots[1]->SetEnabled(false);
  crowd.body(1).Vertical = 0.25f;
  EventManager::Trigger(EventKind::GAME_STARTED);

  EXPECT_EQ(AxesOf(crowd.body(1)), (Axes{0.25f, 0})) << "a disabled brain does not listen";
  std::set<Axes> seen;
  int still = 0;
  for (std::size_t i = 2; i < crowd.bots.size(); ++i) {
    const Axes axes = AxesOf(crowd.body(i));
    EXPECT_TRUE(axes.first == -1 || axes.first == 0) << axes.first;
    EXPECT_TRUE(axes.second == -1 || axes.second == 0) << axes.second;
    seen.insert(axes);
    if (axes == Axes{0, 0}) ++still;
  }
  EXPECT_EQ(seen.size(), 4u) << "both axes are drawn, independently";
  const double stillShare = static_cast<double>(still) / static_cast<double>(crowd.bots.size() - 2);
  EXPECT_GT(stillShare, 0.15);
  EXPECT_LT(stillShare, 0.35);

  std::vector<Axes> nudged;
  for (std::size_t i = 0; i < crowd.bots.size(); ++i) nudged.push_back(AxesOf(crowd.body(i)));
  // The two steps bracket the stop: nothing may have changed at 0.97 s, and all nudged axes must
  // be zero at 1.02 s.
  crowd.harness.StepSeconds(0.97);
  for (std::size_t i = 0; i < crowd.bots.size(); ++i)
    ASSERT_EQ(AxesOf(crowd.body(i)), nudged[i]) << "bot " << i;
  crowd.harness.StepSeconds(0.05);
  for (std::size_t i = 0; i < crowd.bots.size(); ++i) {
    // The disabled bot got no nudge and so no stop either; it still holds its 0.25.
    if (i == 1) continue;
    ASSERT_EQ(AxesOf(crowd.body(i)), (Axes{0, 0})) << "bot " << i;
  }
  crowd.harness.StepSeconds(30);
  for (std::size_t i = 2; i < crowd.bots.size(); ++i) {
    ASSERT_EQ(AxesOf(crowd.body(i)), (Axes{0, 0})) << "without a contact a bot stands still for good";
  }
}

TEST(BotWalk, TenPicksOneToFourWholeSecondsApartThenTheTenthDirectionStays) {
  // Gathered over all three seeds, 27 gaps in total, so that each of the four possible waits has a
  // fair chance to turn up.
  std::set<double> waits;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    HarnessOptions options;
    options.seed = seed;
    Crowd crowd(1, options);
    auto& watcher = crowd.bot().gameObject().AddComponent<PickWatcher>();
    watcher.body = crowd.body();
    crowd.harness.Step();
    const double contactAt = Time::time();
    // The first pick is made inside this call, between frames. It is therefore noted by hand with
    // the contact's time, and the watcher is armed again; otherwise the next LateUpdate would
    // record the same pick a second time.
    crowd.bot().OnTriggerEnter(*crowd.wall);
    ASSERT_TRUE(kTable.contains(AxesOf(crowd.body()))) << "the first pick comes within the contact";
    watcher.picks.emplace_back(contactAt, AxesOf(crowd.body()));
    watcher.Arm();

    // Ten picks have nine waits between them, at most 9 x 4 = 36 s, so the walk is over by then.
    crowd.harness.StepSeconds(41);
    const Axes tenth = watcher.picks.back().second;
    // The watcher has replaced the last pick with 7. It is switched off and the tenth direction
    // put back, so that a later write by the brain would show up as a change.
    watcher.SetEnabled(false);
    crowd.body().Vertical = tenth.first;
    crowd.body().Horizontal = tenth.second;
    crowd.harness.StepSeconds(60);

    ASSERT_EQ(watcher.picks.size(), 10u) << "seed " << seed;
    for (std::size_t i = 0; i < watcher.picks.size(); ++i) {
      EXPECT_TRUE(kTable.contains(watcher.picks[i].second));
      if (i == 0) continue;
      const double gap = watcher.picks[i].first - watcher.picks[i - 1].first;
      // A wait ends on a frame, not on the exact second, so a gap such as 2.01 s counts as 2 with
      // a frame and a half of tolerance.
      const double whole = std::round(gap);
      waits.insert(whole);
      EXPECT_NEAR(gap, whole, 1.5 * crowd.harness.frameTime()) << "pick " << i << " of seed " << seed;
    }
    EXPECT_EQ(AxesOf(crowd.body()), tenth) << "nothing writes the axes once the walk is over";
  }
  EXPECT_EQ(waits, (std::set<double>{1, 2, 3, 4}));
}

// Only the first pick of each bot is looked at, since it comes within the contact. Comparing whole
// sets checks both ways: no direction is missing and none comes from outside the table.
TEST(BotWalk, TheRoundsPicksUseEveryDirectionOfTheTable) {
  Crowd crowd(60);
  for (Bot* bot : crowd.bots) bot->OnTriggerEnter(*crowd.wall);
  std::set<Axes> seen;
  for (std::size_t i = 0; i < crowd.bots.size(); ++i) seen.insert(AxesOf(crowd.body(i)));
  EXPECT_EQ(seen, kTable);
}

TEST(BotTurnBack, ABoundContactSwapsTheDirectionForItsPartner) {
  struct Case {
    Vector2 walking;
    Axes after;
  };
  // Partners are not plain negations: (0.3, -0.9) goes with (-0.5, 0.9), while (-0.3, 0.9) is no
  // entry and stays. Matching is exact, so 0.80001 in place of 0.8 is kept as well.
  const Case cases[] = {
      {{1, 0}, {-1, 0}},
      {{-1, 0}, {1, 0}},
      {{0.5f, 0.8f}, {-0.5f, -0.8f}},
      {{0.3f, -0.9f}, {-0.5f, 0.9f}},
      {{-0.5f, -0.8f}, {0.5f, 0.8f}},
      {{-0.5f, 0.9f}, {0.3f, -0.9f}},
      // Anything else is kept: before the first pick the bot stands still through the wait.
      {{0, 0}, {0, 0}},
      {{-0.3f, 0.9f}, {-0.3f, 0.9f}},
      {{0.5f, 0.80001f}, {0.5f, 0.80001f}},
  };
  for (const Case& c : cases) {
    Crowd crowd(1);
    // The swap starts from currentDirection, not from the axes. The odd 0.1 on Vertical shows that
    // the axes are written even where the direction is kept: for (0, 0) it has to become 0.
    crowd.bot().currentDirection = c.walking;
    crowd.body().Vertical = 0.1f;
    crowd.bot().OnTriggerEnter(*crowd.bound);
    EXPECT_EQ(AxesOf(crowd.body()), c.after) << c.walking.x << ", " << c.walking.y;
    EXPECT_EQ(crowd.bot().currentDirection, (Vector2{c.after.first, c.after.second}));

    // It holds the way back for a whole wait of 1 to 4 s, then wanders again.
    crowd.harness.StepSeconds(0.95);
    // 0.95 s is just short of the shortest wait, so no new pick can have come yet.
    EXPECT_EQ(AxesOf(crowd.body()), c.after);
    // Joining in the middle of the wait, the watcher arms itself over the way back and so sees
    // only the walk that follows. The 4 s after it reach 4.95 s, past the longest wait.
    auto& watcher = crowd.bot().gameObject().AddComponent<PickWatcher>();
    watcher.body = crowd.body();
    crowd.harness.StepSeconds(4);
    ASSERT_FALSE(watcher.picks.empty()) << "a walk starts after the turn";
    EXPECT_TRUE(kTable.contains(watcher.picks.front().second));
  }
}

// A contact does not cancel the nudge's pending stop. With the contact at 0.5 s the stop falls at
// 1 s and zeroes the pick; the next pick comes 1 to 4 s after the contact, at 1.5 s at the
// earliest.
TEST(BotTurnBack, TheStopOfTheNudgeStillComesAfterAContact) {
  Crowd crowd(1);
  EventManager::Trigger(EventKind::GAME_STARTED);
  crowd.harness.StepSeconds(0.5);
  crowd.bot().OnTriggerEnter(*crowd.wall);
  const double contactAt = Time::time();
  const Axes picked = AxesOf(crowd.body());
  ASSERT_TRUE(kTable.contains(picked));

  crowd.harness.StepSeconds(0.55);
  EXPECT_EQ(AxesOf(crowd.body()), (Axes{0, 0})) << "the nudge's stop zeroes the new walk";
  while (AxesOf(crowd.body()) == Axes{0, 0} && Time::time() < contactAt + 5) crowd.harness.Step();
  // The loop above gives up after 5 s, a second more than the longest wait, so a brain that stays
  // still fails here instead of hanging the test.
  EXPECT_TRUE(kTable.contains(AxesOf(crowd.body())));
  const double waited = Time::time() - contactAt;
  EXPECT_GE(waited, 1 - crowd.harness.frameTime()) << "standing still until the first wait ends";
  EXPECT_NEAR(waited, std::round(waited), 1.5 * crowd.harness.frameTime());
}

// The second contact has to end the first walk. Were both to run on, the nine picks left of the
// first would add to the turn's ten.
TEST(BotTurnBack, ANewContactStartsOver) {
  Crowd crowd(1);
  crowd.bot().OnTriggerEnter(*crowd.wall);
  auto& watcher = crowd.bot().gameObject().AddComponent<PickWatcher>();
  watcher.body = crowd.body();
  crowd.harness.StepSeconds(0.5);
  // Set by hand because the first pick was random; this gives the bound contact a known partner to
  // swap to.
  crowd.bot().currentDirection = {0.3f, -0.9f};
  crowd.bot().OnTriggerEnter(*crowd.bound);
  EXPECT_EQ(AxesOf(crowd.body()), (Axes{-0.5f, 0.9f}));
  // Drops the turn's own write, which is not one of the ten. Ten waits of at most 4 s fit into the
  // 50 s that follow.
  watcher.picks.clear();
  watcher.Arm();
  // Only the turn's walk runs from here: ten picks, not the rest of the first walk on top.
  crowd.harness.StepSeconds(50);
  EXPECT_EQ(watcher.picks.size(), 10u);
}

// A bot walking on a floor into a trigger volume, stepped by the physics world.
struct Island {
  Harness harness;
  Bot* bot = nullptr;
  PlayerController* body = nullptr;

  Island(const char* volumeTag, std::uint64_t seed) : harness(Options(seed)) {
    harness.RegisterScene(1, [this, volumeTag](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& floor = engine.CreateGameObject("floor");
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
      GameObject& volume = engine.CreateGameObject("volume");
      volume.SetTag(volumeTag);
      // One unit deep around z = -3, the volume begins at z = -2.5, so a capsule of radius 0.4
      // reaches it near z = -2.1. Its width of 20 leaves room for sideways drift.
      volume.transform().SetPosition({0, 1, -3});
      auto& box = volume.AddComponent<BoxCollider>();
      box.SetSize({20, 2, 1});
      box.SetIsTrigger(true);
      GameObject& character = engine.CreateGameObject("bot");
      character.SetTag("Bot");
      character.transform().SetPosition({0, 0.05f, 0});
      auto& capsule = character.AddComponent<CharacterController>();
      capsule.SetCenter({0, 1, 0});
      capsule.SetRadius(0.4f);
      body = &character.AddComponent<PlayerController>();
      body->speed = 250;  // 0.1 units per step with the controller's squared step
      bot = &character.AddComponent<Bot>();
    });
    harness.LoadScene(1);
    harness.Step();
    // Movement is switched on directly; the game start event would also set off the nudge, which
    // writes the same axes.
    body->StartMove();
  }
  static HarnessOptions Options(std::uint64_t seed) {
    HarnessOptions options;
    options.seed = seed;
    // Tied to the speed above: 250 x 0.02 x 0.02 = 0.1 units a step. The same step makes the 150
    // rounds of WalkIntoTheVolume three seconds.
    options.frameSeconds = 0.02;
    return options;
  }
  float z() const { return body->transform().position().z; }
  // Walks back along those axes into the volume and steps until the brain has reacted, at most
  // three seconds.
  void WalkIntoTheVolume(Vector2 walking) {
    // Both are needed: the axes move the body, while a turn at the bound looks up
    // currentDirection. A reaction is noticed only as changed axes, so the starting direction must
    // differ from the expected outcome.
    bot->currentDirection = walking;
    body->Vertical = walking.x;
    body->Horizontal = walking.y;
    for (int i = 0; i < 150 && AxesOf(*body) == Axes{walking.x, walking.y}; ++i) harness.Step();
  }
};

TEST(BotContacts, AtTheBoundTheBotTurnsBackElsewhereItPicksAFreshDirection) {
  std::set<Axes> elsewhere;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    Island bound("BotsBound", seed);
    bound.WalkIntoTheVolume({-1, 0});
    ASSERT_EQ(AxesOf(*bound.body), (Axes{1, 0})) << "seed " << seed;
    const float atContact = bound.z();
    // Shows that the axes changed near the volume and not somewhere on the way there.
    EXPECT_LT(atContact, -1.5f);
    // Shorter than the shortest wait, so the bot is still on its way back; 25 steps of 0.1 give
    // about 2.5 units, well over the one asked for.
    bound.harness.StepSeconds(0.5);
    EXPECT_GT(bound.z(), atContact + 1) << "it walks away from the bound";

    Island other("Hex", seed);
    // Not a table entry, so that any pick shows, even a pick of (-1, 0).
    other.WalkIntoTheVolume({-1, 0.05f});
    ASSERT_NE(AxesOf(*other.body), (Axes{-1, 0.05f})) << "any trigger volume gives a new walk";
    EXPECT_TRUE(kTable.contains(AxesOf(*other.body)));
    elsewhere.insert(AxesOf(*other.body));
  }
  EXPECT_GT(elsewhere.size(), 1u) << "a drawn direction, not the way back";
}

// The flag follows the last hexagon event: entering clears it and leaving sets it. With A and B
// inside, A's leaving frees the probe, where a count would still stand at one.
TEST(DirectionTrigger, IsASwitchForHexTilesNotACount) {
  HarnessOptions options;
  options.frameSeconds = 0.02;
  Harness harness(options);
  DirectionTrigger* trigger = nullptr;
  harness.RegisterScene(1, [&](Engine& engine) {
    GameObject& probe = engine.CreateGameObject("probe");
    auto& box = probe.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    probe.AddComponent<Rigidbody>().SetIsKinematic(true);
    trigger = &probe.AddComponent<DirectionTrigger>();
    for (const char* name : {"hexA", "hexB", "rock"}) {
      GameObject& tile = engine.CreateGameObject(name);
      if (std::string_view(name) != "rock") tile.SetTag("Hex");
      // Parked well outside the probe's box, which reaches one unit from the origin, so that each
      // tile enters only when moveTo brings it in.
      tile.transform().SetPosition({0, -50, 0});
      tile.AddComponent<BoxCollider>();
    }
  });
  harness.LoadScene(1);
  harness.Step(2);
  Engine& engine = harness.Engine();
  auto moveTo = [&](const char* name, Vector3 at) {
    engine.Find(name)->transform().SetPosition(at);
    // The contact is reported by the physics step, not by setting the position, so frames must
    // pass before IsFree is read.
    harness.Step(2);
  };
  EXPECT_TRUE(trigger->IsFree);
  moveTo("rock", {0, 0, 0});
  EXPECT_TRUE(trigger->IsFree) << "only hexagon tiles occupy it";
  moveTo("hexA", {0.5f, 0, 0});
  EXPECT_FALSE(trigger->IsFree);
  moveTo("hexB", {-0.5f, 0, 0});
  moveTo("rock", {0, -50, 0});
  EXPECT_FALSE(trigger->IsFree) << "a leaving rock changes nothing";
  moveTo("hexA", {0, -50, 0});
  EXPECT_TRUE(trigger->IsFree) << "free although hexB still overlaps";
  moveTo("hexA", {0.5f, 0, 0});
  EXPECT_FALSE(trigger->IsFree);
}

TEST(DirectionSelector, IsFreeOnlyWhenBothTriggersAre) {
  struct Case {
    bool first, second, expected;
  };
  const Case cases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  Harness harness;
  DirectionSelector* selector = nullptr;
  DirectionTrigger* first = nullptr;
  DirectionTrigger* second = nullptr;
  harness.RegisterScene(1, [&](Engine& engine) {
    first = &engine.CreateGameObject("first").AddComponent<DirectionTrigger>();
    second = &engine.CreateGameObject("second").AddComponent<DirectionTrigger>();
    selector = &engine.CreateGameObject("selector").AddComponent<DirectionSelector>();
  });
  harness.LoadScene(1);
  // The trigger fields are still unset here, and a missing trigger counts as occupied.
  EXPECT_FALSE(selector->IsFreeDirection()) << "without its triggers it vouches for nothing";
  selector->firstTrigger = first;
  selector->secondTrigger = second;
  EXPECT_TRUE(selector->IsFreeDirection()) << "both triggers start free";
  for (const Case& c : cases) {
    first->IsFree = c.first;
    second->IsFree = c.second;
    EXPECT_EQ(selector->IsFreeDirection(), c.expected) << c.first << " " << c.second;
  }
  Destroy(second->gameObject());
  harness.Step();
  // The last case left this one false, which alone would make the answer false. Freeing it leaves
  // the destroyed second trigger as the only reason.
  first->IsFree = true;
  EXPECT_FALSE(selector->IsFreeDirection()) << "a destroyed trigger";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
