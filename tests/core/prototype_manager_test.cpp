// The crown chase's round and its clock: who wears the crown first, how the round is won and lost,
// that its first result holds and stops everyone, and the clock's face and its decision when time
// is up.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "arenas/crown_field.h"
#include "bots/ai_hexa.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/text.h"
#include "ui/timer.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using namespace crown_field;

namespace {

// Plays short rounds of the crown chase and checks who wears the crown at the start, what decides
// the round and how the countdown ends it. ChaseRound builds the scene from a Setup, and one step
// must pass before the manager has counted the bots and handed out the crown. Tests then drop
// participants, pass the crown on or let the clock run, and ExpectResult compares the manager's
// decision with the two panels. The clock has no result of its own: at zero, the wearer of the
// crown settles the round.
struct Setup {
  int bots = 2;
  int brainlessBots = 0;  // participants tagged "Bot" without a brain
  float timeRemaining = -1;  // a clock when 0 or more
  std::uint64_t seed = 1;
};

// The player at the origin and the bots around it, far apart, with the round, its panels and, if
// asked, its clock.
struct ChaseRound {
  Harness harness;
  Round round;
  CatchCrown* player = nullptr;
  std::vector<CatchCrown*> bots;
  Timer* timer = nullptr;
  Text* clockFace = nullptr;

  explicit ChaseRound(const Setup& s) : harness(HarnessOptions{.seed = s.seed}) {
    // Captures the Setup by reference, so the scene has to be loaded inside this constructor,
    // while the argument still exists. A later reload would read it after its end.
    harness.RegisterScene(0, [&](Engine& engine) {
      round = AddRound(engine);
      GameObject& crown = AddCrown(engine);
      player = &AddParticipant(engine, "Player", {0, 0, 0}, &crown);
      for (int i = 0; i < s.bots + s.brainlessBots; ++i) {
        CatchCrown& bot = AddParticipant(engine, "Bot", {10.0f * (i + 1), 0, 0}, &crown);
        // The first s.bots entries get a brain and the rest stay without, so in the bots list the
        // brainless ones come last.
        if (i < s.bots) bot.gameObject().AddComponent<AIHexa>();
        bots.push_back(&bot);
      }
      // Without a clock, timer and clockFace stay null. A time of 0 still builds one.
      if (s.timeRemaining < 0) return;
      GameObject& clock = engine.CreateGameObject("clock");
      clockFace = &clock.AddComponent<Text>();
      clockFace->text = "01:00";
      timer = &clock.AddComponent<Timer>();
      timer->timeRemaining = s.timeRemaining;
      timer->timerText = *clockFace;
    });
    harness.LoadScene(0);
  }
  // Keeps x, so participants that fall one after another stay apart, and takes three steps for the
  // drop to -60 to be noticed.
  void Fall(CatchCrown& who) {
    who.transform().SetPosition({who.transform().position().x, -60, 0});
    harness.Step(3);
  }
  // Clears every flag first, so that exactly one participant wears the crown afterwards, whoever
  // had it before.
  void GiveCrownTo(CatchCrown& who) {
    for (CatchCrown* m : Everyone()) m->crownOwner = false;
    who.CrownSteal();
  }
  std::vector<CatchCrown*> Everyone() {
    std::vector<CatchCrown*> all{player};
    all.insert(all.end(), bots.begin(), bots.end());
    return all;
  }
  HexaPlayerController& Body(CatchCrown& who) { return *who.GetComponent<HexaPlayerController>(); }
};

// A failed ASSERT leaves only this helper, and the calling test goes on. Both panels are checked,
// so a result that showed the two together would fail.
void ExpectResult(ChaseRound& chase, bool won) {
  ASSERT_TRUE(chase.round.manager->decided());
  EXPECT_EQ(chase.round.manager->won(), won);
  EXPECT_EQ(chase.round.winPanel->activeSelf(), won);
  EXPECT_EQ(chase.round.losePanel->activeSelf(), !won);
}

TEST(CrownRound, CrownsOneParticipantDrawnAtRandomAndCountsTheBotsByTheirBrains) {
  std::set<CatchCrown*> crowned;
  std::set<int> crownedIndex;
  // The seeds are fixed, so the draws are the same on each run, and the sixteen together must
  // reach all four participants.
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    ChaseRound chase({.bots = 2, .brainlessBots = 1, .seed = seed});
    for (CatchCrown* bot : chase.bots) bot->crownOwner = true;  // left over: cleared at the start
    chase.harness.Step();
    // Three participants are tagged "Bot", but only the two with an AIHexa count. The brainless
    // one can still be given the crown.
    EXPECT_EQ(chase.round.manager->botCounter, 2);
    EXPECT_FALSE(chase.round.manager->decided());
    const std::vector<CatchCrown*> all = chase.Everyone();
    ASSERT_EQ(std::count_if(all.begin(), all.end(), [](CatchCrown* m) { return m->crownOwner; }), 1);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (!all[i]->crownOwner) continue;
      crownedIndex.insert(static_cast<int>(i));
      EXPECT_EQ(all[i]->gameObject().layer(), CatchCrown::kHolderLayer);
    }
  }
  EXPECT_EQ(crownedIndex, (std::set<int>{0, 1, 2, 3})) << "every participant, the player too, for some seed";
}

TEST(CrownRound, TheFirstResultHoldsShowsOnePanelAndStopsEveryone) {
  enum class Then { BotsFall, PlayerFalls, Win, Lose, TimeUpWithThePlayerHolding };
  struct Case {
    const char* name;
    int bots;
    std::vector<Then> steps{};
    bool won;
  };
  // In the fifth case the player's fall has already lost the round, so neither Win nor a time-up
  // with the player wearing the crown may turn it. In the last one the round is won in the first
  // step, before the player falls.
  const Case cases[] = {
      {"no bots: won on the first frame", 0, {}, true},
      {"the last bot falls", 2, {Then::BotsFall}, true},
      {"the player falls", 2, {Then::PlayerFalls}, false},
      {"a win, then a loss", 1, {Then::BotsFall, Then::Lose}, true},
      {"a loss, then a win", 2, {Then::PlayerFalls, Then::Win, Then::TimeUpWithThePlayerHolding}, false},
      {"no bots, and the player falls", 0, {Then::PlayerFalls}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChaseRound chase({.bots = c.bots});
    chase.harness.Step();
    for (Then step : c.steps) {
      switch (step) {
        case Then::BotsFall:
          for (CatchCrown* bot : chase.bots) chase.Fall(*bot);
          break;
        case Then::PlayerFalls:
          chase.Fall(*chase.player);
          break;
        case Then::Win:
          chase.round.manager->Win();
          break;
        case Then::Lose:
          chase.round.manager->Lose();
          break;
        case Then::TimeUpWithThePlayerHolding:
          chase.GiveCrownTo(*chase.player);
          // Stands in for a clock running out, as these rounds are built without one.
          chase.round.manager->WinCheck();
          break;
      }
      chase.harness.Step();
    }
    ExpectResult(chase, c.won);

    for (CatchCrown* m : chase.Everyone()) {
      // Participants that fell out are inactive and are left out of the checks on the body.
      if (!m->gameObject().activeInHierarchy()) continue;
      HexaPlayerController& body = chase.Body(*m);
      EXPECT_FALSE(body.canMove);
      // Only a winning player dances, with gravity off; everyone else keeps a gravity of 80, and
      // after a loss nobody dances.
      const bool dances = c.won && m == chase.player;
      EXPECT_EQ(AnimatorOf(*m).GetBool("dance"), dances) << m->tag();
      EXPECT_EQ(body.gravity, dances ? 0 : 80);
    }
  }
}

TEST(CrownRound, AtTheResultTheBotsStandStill) {
  ChaseRound chase({.bots = 2});
  chase.harness.Step();
  for (CatchCrown* bot : chase.bots) {
    // Steering is set to non-zero values first, so the zeros below cannot just be the values the
    // bots started with.
    chase.Body(*bot).Horizontal = 1;
    chase.Body(*bot).Vertical = -1;
  }
  chase.Fall(*chase.player);
  ExpectResult(chase, false);
  for (CatchCrown* bot : chase.bots) {
    EXPECT_EQ(chase.Body(*bot).Horizontal, 0);
    EXPECT_EQ(chase.Body(*bot).Vertical, 0);
  }
}

TEST(CrownRound, AfterTheResultTheCrownStaysWhereItIs) {
  ChaseRound chase({.bots = 1});
  chase.harness.Step();
  // Brings the bot from 10 units away to 1, beside the player, so that the two seconds below would
  // give it time to go for the crown.
  chase.bots[0]->transform().SetPosition({1, 0, 0});
  chase.GiveCrownTo(*chase.player);
  chase.round.manager->WinCheck();
  ExpectResult(chase, true);
  chase.harness.StepSeconds(2);
  EXPECT_TRUE(chase.player->crownOwner) << "the bot beside the winner takes nothing";
  EXPECT_FALSE(chase.bots[0]->crownOwner);
}

TEST(CrownClock, ShowsMinutesAndSecondsOfTheSecondItIsInPlusOne) {
  struct Case {
    float t;
    const char* shown;
  };
  // Above zero the clock shows the whole seconds plus one, which is not the same as rounding up:
  // 59.5 becomes 60 and shows 01:00, while an even 61 becomes 62 and shows 01:02. Zero and below
  // show 00:00. Minutes run on past 59, so 6000 becomes 6001 and shows 100:01.
  const Case cases[] = {
      {59.5f, "01:00"}, {60.5f, "01:01"}, {61, "01:02"},    {0.2f, "00:01"},  {1, "00:02"},
      {9.5f, "00:10"},  {0, "00:00"},     {-0.3f, "00:00"}, {599.5f, "10:00"}, {6000, "100:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(Timer::Format(c.t), c.shown) << c.t;
}

TEST(CrownClock, CountsDownThenDecidesTheRoundByWhoWearsTheCrownAndSaysSoOnce) {
  for (const bool playerHolds : {true, false}) {
    SCOPED_TRACE(playerHolds ? "the player holds the crown" : "a bot holds the crown");
    ChaseRound chase({.bots = 2, .timeRemaining = 1.2f});
    chase.harness.Step();
    // Overrides the random draw of the first step. At just under 1.2 seconds the face shows 00:02,
    // half a second later about 0.7 is left and it shows 00:01, and one more second takes it past
    // zero.
    chase.GiveCrownTo(playerHolds ? *chase.player : *chase.bots[1]);
    EXPECT_EQ(chase.clockFace->text, "00:02");
    chase.harness.StepSeconds(0.5);
    EXPECT_EQ(chase.clockFace->text, "00:01");
    EXPECT_FALSE(chase.round.manager->decided());

    chase.harness.StepSeconds(1);
    ExpectResult(chase, playerHolds);
    EXPECT_EQ(chase.clockFace->text, "00:00");
    // Passing the crown to the other side after time is up must not change the result, even with
    // the clock object running for another second.
    chase.GiveCrownTo(playerHolds ? *chase.bots[0] : *chase.player);
    chase.harness.StepSeconds(1);
    ExpectResult(chase, playerHolds);
    const std::vector<std::string> log = chase.harness.Log();
    // Counts matching log lines after that extra second, so a clock that announced its end again
    // on later frames would give more than one.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("Time is up!") != std::string::npos; }),
              1);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
