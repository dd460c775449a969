// The crown chase's participants: the steal and the three seconds a thief cannot be robbed, whom the
// chasing bots pick and whom a holding bot runs from, where the crown sits and when it moves, the
// crown handed on by a dying holder, the arrow to the crown, the crown's magic burst and the trigger
// that takes the player out.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "arenas/crown.h"
#include "arenas/directional_arrow.h"
#include "arenas/win_crown.h"
#include "bots/ai_hexa.h"
#include "crown_field.h"
#include "platform/core/scene_api.h"
#include "platform/math/quaternion.h"
#include "platform/physics/character_controller.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using namespace crown_field;

namespace {

// Axes the crown logic has not written.
constexpr float kHeldHorizontal = 0.25f;
// Neither 0.25 nor 0.75 turns up in a steered direction the tests expect, so reading this pair
// back shows that a check left the axes alone, as opposed to writing zero.
constexpr float kHeldVertical = 0.75f;

// One row of a field's cast, filled as a brace list, so the order of the members matters to the
// test tables below.
struct At {
  const char* tag;
  Vector3 position;
  // The default of -1 is already robbable. The value is applied to rows with holder set and
  // ignored for the rest.
  float immunity = -1;  // for holders
  bool holder = false;
  bool robbed = false;  // starts on the robbed layer
};

// Participants at the given places, built into a loaded scene; holders and robbed ones are made so
// by the scene, since a layer change reaches the physics queries only at the next physics step. The
// field is built without running a frame: every participant's first check has run and the next is
// searchDelay away.
struct Field {
  Harness harness;
  GameObject* crown = nullptr;
  // In the order of the `at` list, so members[i] is the participant built from at[i]; tests
  // address participants by that index.
  std::vector<CatchCrown*> members;

  // The scene builder borrows the constructor's arguments by reference, so scene 0 is loaded in
  // here and must not be loaded again once the constructor has returned. Tests that need a certain
  // random sequence pass a seed through `options`.
  explicit Field(const std::vector<At>& at, const Knobs& knobs = {}, bool withRound = false,
                 HarnessOptions options = {})
      : harness(options) {
    harness.RegisterScene(0, [&](Engine& engine) {
      if (withRound) AddRound(engine);
      crown = &AddCrown(engine);
      for (const At& a : at) {
        CatchCrown& member = AddParticipant(engine, a.tag, a.position, crown, knobs);
        members.push_back(&member);
        // The round counts its bots by their brains.
        if (withRound && std::string(a.tag) == "Bot") member.gameObject().AddComponent<AIHexa>();
        if (a.robbed) member.gameObject().SetLayer(CatchCrown::kRobbedLayer);
        if (!a.holder) continue;
        member.CrownSteal();
        // Written after CrownSteal, so that the timer the test asked for is the one that stands
        // when the checks look at this holder.
        member.immunityTimer = a.immunity;
      }
    });
    harness.LoadScene(0);
    // Done after the load because the first checks run during it and may steer the bodies. From
    // here on, a changed axis comes from a check made by the test itself.
    for (std::size_t i = 0; i < at.size(); ++i) {
      Body(i).Horizontal = kHeldHorizontal;
      Body(i).Vertical = kHeldVertical;
    }
  }
  HexaPlayerController& Body(std::size_t i) { return *members[i]->GetComponent<HexaPlayerController>(); }
  Vector2 Axes(std::size_t i) { return {Body(i).Horizontal, Body(i).Vertical}; }
  // A participant taken out of the round does not count, even if its crownOwner flag is still set;
  // a dead holder and its successor therefore add up to one.
  int Holders() {
    int n = 0;
    for (CatchCrown* m : members) n += m->gameObject().activeInHierarchy() && m->crownOwner;
    return n;
  }
};

void ExpectAxes(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// The two stand 1 apart, inside the steal radius of 1.5, and never move, so the timers alone
// decide when the crown changes hands. The crown is given after the load, which is why the test
// steps frames: the new holder layer reaches the queries at a physics step.
TEST(CrownSteal, ATakerHoldsTheCrownForThreeSecondsBeforeTheOneItRobbedTakesItBack) {
  Field field({{"Bot", {0, 0, 0}}, {"Bot", {1, 0, 0}}}, {.searchDelay = 0.4f});
  CatchCrown& first = *field.members[0];
  CatchCrown& taker = *field.members[1];
  first.CrownSteal();  // immunity 0: robbable as soon as a frame has lowered it

  // -1 means not taken yet; the frame limit ends the loop if the steal never happens, and the
  // assertion after it reports that.
  double tookAt = -1;
  for (int frame = 0; frame < 120 && tookAt < 0; ++frame) {
    field.harness.Step();
    if (taker.crownOwner) tookAt = Time::timeSinceLevelLoad();
  }
  ASSERT_GE(tookAt, 0) << "the robbable holder beside it is robbed at the taker's next check";
  EXPECT_FALSE(first.crownOwner);
  EXPECT_EQ(first.gameObject().layer(), CatchCrown::kRobbedLayer);
  EXPECT_EQ(taker.gameObject().layer(), CatchCrown::kHolderLayer);
  // The timer starts at 3 and may already have been lowered by a frame when the test sees it,
  // hence the 0.02 of room below.
  EXPECT_GT(taker.immunityTimer, 3 - 0.02f);
  EXPECT_LE(taker.immunityTimer, 3);
  EXPECT_TRUE(AnimatorOf(taker).GetBool("steal"));
  EXPECT_FALSE(AnimatorOf(first).GetBool("steal"));

  double backAt = -1;
  for (int frame = 0; frame < 300 && backAt < 0; ++frame) {
    field.harness.Step();
    // Checked on each frame, so an exchange that leaves two holders or none even for a single
    // frame fails here.
    ASSERT_EQ(field.Holders(), 1);
    if (first.crownOwner) backAt = Time::timeSinceLevelLoad();
  }
  ASSERT_GE(backAt, 0) << "once the taker's three seconds are over, the one it robbed takes it back";
  EXPECT_GE(backAt - tookAt, 3);
  // The taker's timer runs out 3 s after the theft, and the robbed one looks again at most one
  // searchDelay of 0.4 s later, so the crown is back before 3.4 s; 0.05 s is left for frame
  // rounding.
  EXPECT_LT(backAt - tookAt, 3 + 0.4 + 0.05) << "at the first check after the three seconds";
  EXPECT_EQ(taker.gameObject().layer(), CatchCrown::kRobbedLayer);
  EXPECT_TRUE(AnimatorOf(first).GetBool("steal"));
}

TEST(CrownSteal, OnlyAHolderInReachWhoseTimerIsZeroOrLessIsRobbed) {
  struct Case {
    const char* name;
    float distance;
    float holderImmunity;
    bool robbed;
  };
  // The steal radius is 1.5, yet a holder at 1.9 is in reach and one at 2.1 is not: the query
  // finds the other's capsule, whose side is nearer than its centre. A different capsule width or
  // default radius moves both distances.
  const Case cases[] = {
      {"timer exactly 0", 1, 0, true},
      {"timer below 0", 1, -5, true},
      {"timer just above 0", 1, 0.01f, false},
      {"its body just within the steal radius", 1.9f, -1, true},
      {"its body beyond the steal radius", 2.1f, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Field field({{"Player", {0, 0, 0}}, {"Bot", {c.distance, 0, 0}, c.holderImmunity, true}});
    CatchCrown& player = *field.members[0];
    // No frame has run since the load, so the timers are exactly those in the table; a single
    // frame could lower 0.01 to zero and turn that case around.
    player.Check();
    EXPECT_EQ(player.crownOwner, c.robbed);
    EXPECT_EQ(field.members[1]->crownOwner, !c.robbed);
    // The thief's own timer goes to 3; one that robbed nobody keeps its initial 0.
    EXPECT_EQ(player.immunityTimer, c.robbed ? 3 : 0);
    EXPECT_EQ(field.Holders(), 1);
  }
}

// Expected axes are the x and z of the direction to the target. In the raised case the way is (3,
// 4, 0) with length 5, so the unit direction is (0.6, 0.8, 0) and the axes are (0.6, 0): the
// height is dropped after normalising, and the rest is not stretched back to length 1.
TEST(CrownChase, BotsRunAtTheNearestHolderThatCanBeRobbedAndThePlayerIsNeverSteered) {
  struct Case {
    const char* name;
    const char* chaser;
    std::vector<At> holders{};
    Vector2 axes;
  };
  const Vector2 held{kHeldHorizontal, kHeldVertical};
  const Case cases[] = {
      {"a robbable holder", "Bot", {{"Bot", {4, 0, 0}, -1, true}}, {1, 0}},
      // Holders are in range but none is picked: the last direction, zero here, is written again.
      {"a holder at exactly 0 is not chased", "Bot", {{"Bot", {4, 0, 0}, 0, true}}, {0, 0}},
      {"a still immune holder is not chased", "Bot", {{"Bot", {4, 0, 0}, 2, true}}, {0, 0}},
      {"an immune nearer holder is passed over",
       "Bot",
       {{"Bot", {4, 0, 0}, -1, true}, {"Bot", {0, 0, -2.5f}, 1, true}},
       {1, 0}},
      {"the nearer of two robbable holders",
       "Bot",
       {{"Bot", {4, 0, 0}, -1, true}, {"Bot", {0, 0, -2.5f}, -1, true}},
       {0, -1}},
      {"beyond the search radius", "Bot", {{"Bot", {30, 0, 0}, -1, true}}, held},
      {"higher up: the level part of the way only", "Bot", {{"Bot", {3, 4, 0}, -1, true}}, {0.6f, 0}},
      {"the player chases nobody", "Player", {{"Bot", {4, 0, 0}, -1, true}}, held},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The chaser is always member 0 at the origin, so a holder's position is also the way to it.
    // The nearest holder stands 2.5 away, outside a steal's reach, which keeps these cases about
    // steering.
    std::vector<At> at{{c.chaser, {0, 0, 0}}};
    at.insert(at.end(), c.holders.begin(), c.holders.end());
    Field field(at);
    field.members[0]->Check();
    ExpectAxes(field.Axes(0), c.axes);
    EXPECT_FALSE(field.members[0]->crownOwner) << "out of reach of a steal";
  }
}

TEST(CrownChase, AChaserWhoseHoldersAreAllImmuneKeepsRunningAtTheOneItChasedBefore) {
  Field field({{"Bot", {0, 0, 0}}, {"Bot", {4, 0, 0}, -1, true}, {"Bot", {0, 0, 3}, 2, true}});
  CatchCrown& chaser = *field.members[0];
  chaser.Check();
  ExpectAxes(field.Axes(0), {1, 0});

  // The three possible behaviours now give different axes: following the remembered target gives
  // (0, -1), repeating the old direction (1, 0), and turning to the nearest holder (0, 1).
  CatchCrown& chased = *field.members[1];
  chased.immunityTimer = 2;
  chased.transform().SetPosition({0, 0, -4});
  chaser.Check();
  ExpectAxes(field.Axes(0), {0, -1});
  EXPECT_EQ(chaser.closestEntity.get(), &chased.transform());
}

// The expected axes are the reverse of the way to the chosen chaser: one at (2, 0, 0) gives (-1,
// 0). In the tie, both stand 3 away and the later one at (0, 0, 3) wins, giving (0, -1); a
// comparison that kept the first would give (-1, 0).
TEST(CrownFlight, ABotHolderRunsStraightAwayFromTheNearestChaserOfAnyKind) {
  struct Case {
    const char* name;
    const char* holder;
    std::vector<At> others{};
    Vector2 axes;
  };
  const Vector2 held{kHeldHorizontal, kHeldVertical};
  const Case cases[] = {
      {"the nearer of two", "Bot", {{"Bot", {2, 0, 0}}, {"Bot", {0, 0, -5}}}, {-1, 0}},
      {"one it robbed counts as a chaser", "Bot", {{"Bot", {2, 0, 0}}, {"Bot", {0, 0, 1}, -1, false, true}}, {0, -1}},
      {"the later of two at the same distance", "Bot", {{"Bot", {3, 0, 0}}, {"Bot", {0, 0, 3}}}, {0, -1}},
      {"nobody within the flight radius", "Bot", {{"Bot", {30, 0, 0}}}, held},
      {"the player holding is never steered", "Player", {{"Bot", {2, 0, 0}}}, held},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The timer of 1 keeps the holder from being robbed by the chasers' own checks during the
    // load, so it still has the crown when its flight is tested.
    std::vector<At> at{{c.holder, {0, 0, 0}, 1, true}};
    at.insert(at.end(), c.others.begin(), c.others.end());
    Field field(at, {.stealRadius = 0.5f});
    field.members[0]->Check();
    ExpectAxes(field.Axes(0), c.axes);
    EXPECT_TRUE(field.members[0]->crownOwner);
  }
}

bool OnHeadOf(const GameObject& crown, const CatchCrown& participant) {
  return crown.transform().parent() == participant.head.get();
}

// The delays are far apart so that the theft and the move can be told apart. The first holder
// checks after 0.1 s and wears the crown by 0.15 s; the player robs it at its check near 0.5 s,
// and puts the crown on a further 0.5 s later. The steps of 0.4 and then 0.15 s fall on either
// side of that moment.
TEST(CrownOnHead, TheCrownMovesToANewHoldersHeadOnlyAtThatHoldersNextCheck) {
  Harness harness;
  GameObject* crown = nullptr;
  CatchCrown* first = nullptr;
  CatchCrown* taker = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    crown = &AddCrown(engine);
    first = &AddParticipant(engine, "Bot", {0, 0, 0}, crown, {.searchDelay = 0.1f});
    taker = &AddParticipant(engine, "Player", {1, 0, 0}, crown, {.searchDelay = 0.5f});
  });
  harness.LoadScene(0);
  first->CrownSteal();
  harness.StepSeconds(0.15);
  ASSERT_TRUE(OnHeadOf(*crown, *first)) << "the holder's check puts the crown on its head";
  EXPECT_NEAR(Vector3::Distance(crown->transform().position(), first->head->position()), 0, 1e-4f);

  for (int frame = 0; frame < 60 && !taker->crownOwner; ++frame) harness.Step();
  ASSERT_TRUE(taker->crownOwner);
  EXPECT_TRUE(OnHeadOf(*crown, *first)) << "taken, but not moved yet";
  harness.StepSeconds(0.4);
  EXPECT_TRUE(OnHeadOf(*crown, *first)) << "the taker's next check is a whole delay later";
  harness.StepSeconds(0.15);
  ASSERT_TRUE(OnHeadOf(*crown, *taker));
  EXPECT_NEAR(Vector3::Distance(crown->transform().position(), taker->head->position()), 0, 1e-4f);
  // Compared as an angle because a quaternion and its negative stand for the same rotation.
  EXPECT_LT(Quaternion::Angle(crown->transform().rotation(), Quaternion::Euler({-90, 0, 0})), 0.1f);
}

TEST(CrownHandOn, ADyingHolderHandsTheCrownToARandomOtherParticipantStillInTheRound) {
  // The holder at 0, the player, two bots and a bot already out.
  const std::vector<At> at{{"Bot", {0, 0, 0}}, {"Player", {10, 0, 0}}, {"Bot", {-10, 0, 0}},
                           {"Bot", {0, 0, 10}}, {"Bot", {0, 0, -10}}};
  // Collects who got the crown over all seeds, since a single run can show just one receiver.
  std::set<int> receivers;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    Field field(at, {}, /*withRound=*/true, {.seed = seed});
    field.members[4]->gameObject().SetActive(false);
    field.harness.Step();  // the round has crowned someone
    // The round picks its own first holder, which may be anyone; clearing the flags makes member 0
    // the sole holder before it dies.
    for (CatchCrown* m : field.members) m->crownOwner = false;
    CatchCrown& dying = *field.members[0];
    dying.CrownSteal();
    // Read after member 4 was switched off and a frame has run, so the later difference of one is
    // the dying holder's alone.
    const int botsBefore = PrototypeManager::instance->botCounter;

    dying.transform().SetPosition({0, -60, 0});
    // The heirs stand more than 14 apart and can be robbed at once; at that distance none can take
    // the crown from another during these frames.
    field.harness.Step(3);
    ASSERT_FALSE(dying.gameObject().activeSelf());
    EXPECT_EQ(PrototypeManager::instance->botCounter, botsBefore - 1);
    ASSERT_EQ(field.Holders(), 1);
    for (int i = 1; i < 4; ++i) {
      if (!field.members[i]->crownOwner) continue;
      receivers.insert(i);
      EXPECT_EQ(field.members[i]->gameObject().layer(), CatchCrown::kHolderLayer);
      EXPECT_LT(field.members[i]->immunityTimer, 0) << "it can be robbed at once";
    }
    EXPECT_FALSE(field.members[4]->crownOwner) << "one already out is never chosen";
  }
  EXPECT_EQ(receivers, (std::set<int>{1, 2, 3})) << "each of the others gets it for some seed";
}

TEST(CrownHandOn, ALastHolderThatDiesHandsTheCrownToNobody) {
  Field field({{"Bot", {0, 0, 0}}}, {}, /*withRound=*/true);
  // The round's first frame crowns the only participant there is, so no CrownSteal is needed here.
  field.harness.Step();
  ASSERT_TRUE(field.members[0]->crownOwner);
  field.members[0]->transform().SetPosition({0, -60, 0});
  field.harness.Step(3);
  EXPECT_FALSE(field.members[0]->gameObject().activeSelf());
  EXPECT_EQ(field.Holders(), 0);
}

TEST(CrownArrow, PointsLevelAtTheCrownAndHidesWhileThePlayerWearsIt) {
  Harness harness;
  GameObject* crown = nullptr;
  CatchCrown* player = nullptr;
  GameObject* arrow = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    crown = &AddCrown(engine);
    player = &AddParticipant(engine, "Player", {1, 0, 1}, crown);
    arrow = &engine.CreateGameObject("arrow");
    arrow->transform().SetParent(&player->transform(), false);
    arrow->transform().SetLocalPosition({0, 0.1f, 0});
    // The pointer sits on the player and not on the arrow, so it goes on running while the arrow
    // is inactive and can show it again.
    auto& pointer = player->gameObject().AddComponent<DirectionalArrow>();
    pointer.crown = crown->transform();
    pointer.arrow = arrow->transform();
  });
  harness.LoadScene(0);

  struct Case {
    Vector3 crownAt;
    Vector3 forward;
  };
  // The arrow stands at (1, 0.1, 1). For the crown at (4, 7, 5) the level way is (3, 0, 4) with
  // length 5, which gives (0.6, 0, 0.8). The crown is placed above, below and level with the
  // arrow, and the expected y stays 0.
  const Case cases[] = {{{4, 7, 5}, {0.6f, 0, 0.8f}}, {{1, -3, -2}, {0, 0, -1}}, {{-1, 0.1f, 1}, {-1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.crownAt.x << ", " << c.crownAt.y << ", " << c.crownAt.z);
    crown->transform().SetPosition(c.crownAt);
    harness.Step();
    ASSERT_TRUE(arrow->activeSelf());
    const Vector3 forward = arrow->transform().forward();
    EXPECT_NEAR(forward.x, c.forward.x, 1e-3f);
    EXPECT_NEAR(forward.y, c.forward.y, 1e-3f);
    EXPECT_NEAR(forward.z, c.forward.z, 1e-3f);
  }

  player->CrownSteal();
  harness.Step();
  EXPECT_FALSE(arrow->activeSelf());
  harness.Step(10);
  EXPECT_FALSE(arrow->activeSelf());
  player->crownOwner = false;  // robbed
  // Straight along +z from the player, a direction the arrow did not have before it was hidden, so
  // a stale rotation would fail.
  crown->transform().SetPosition({1, 5, 6});
  harness.Step();
  ASSERT_TRUE(arrow->activeSelf());
  EXPECT_NEAR(arrow->transform().forward().z, 1, 1e-3f);
}

TEST(CrownMagic, TheCrownsAnimationEndsInAMagicBurstWhereTheCrownIs) {
  Harness harness;
  GameObject* crown = nullptr;
  std::vector<GameObject*> bursts;
  harness.RegisterScene(0, [&](Engine& engine) {
    crown = &AddCrown(engine);
    crown->transform().SetPosition({2, 3, 4});
    AnimatorControllerBuilder builder("crown");
    // The event time is a fraction of the state's length: 1 is the end of the 0.5 s spin. No burst
    // may exist at 0.3 s, and exactly one must at 0.7 s; the state does not loop, so the event
    // does not come round again.
    builder.State("Spin", 0.5f, false).Event("Spin", 1, "OnAnimationEnd");
    crown->AddComponent<Animator>().SetController(builder.Build());
    crown->AddComponent<Crown>().magicFX = {
        .name = "magic",
        .build = [&bursts](Engine& e) -> GameObject& {
          GameObject& fx = e.CreateGameObject("magic");
          bursts.push_back(&fx);
          return fx;
        },
    };
  });
  harness.LoadScene(0);
  harness.StepSeconds(0.3);
  EXPECT_TRUE(bursts.empty());
  harness.StepSeconds(0.4);
  ASSERT_EQ(bursts.size(), 1u);
  // The crown stands away from the origin so that a burst left at the default position is noticed.
  EXPECT_NEAR(Vector3::Distance(bursts[0]->transform().position(), {2, 3, 4}), 0, 1e-4f);
}

TEST(CrownTrigger, TakesOutThePlayerThatEntersItAndLetsOthersThrough) {
  Harness harness;
  GameObject* player = nullptr;
  GameObject* bot = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& volume = engine.CreateGameObject("win volume");
    auto& box = volume.AddComponent<BoxCollider>();
    // Centred on the origin, the box reaches 5 to either side in x and z, so both walkers, at x =
    // 1 and x = -1, start inside it. They differ in tag and side alone, which makes the bot the
    // control for the player.
    box.SetSize({10, 4, 10});
    box.SetIsTrigger(true);
    volume.AddComponent<WinCrown>();
    for (const char* tag : {"Player", "Bot"}) {
      GameObject& walker = engine.CreateGameObject(tag);
      walker.SetTag(tag);
      walker.transform().SetPosition({tag[0] == 'P' ? 1.0f : -1.0f, 0, 0});
      walker.AddComponent<CharacterController>();
      (tag[0] == 'P' ? player : bot) = &walker;
    }
  });
  harness.LoadScene(0);
  // Several frames, so that a physics step can report the overlaps before the result is read.
  harness.Step(5);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_TRUE(bot->activeSelf());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
