// The round state of the menu-driven flow, the player's preferences and the coin balance.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "core/constants.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/scene_api.h"
#include "platform/store/memory_settings_store.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using State = GameManager::GameState;

namespace {

// Counts what the bus announces.
class BusCounter : public Behaviour {
 public:
  // Reading a kind that was not announced inserts it with 0, so a test can expect 0 without an
  // entry having been made first.
  std::map<EventKind, int> counts;
  void OnEnable() override {
    for (EventKind kind : {EventKind::COUNTDOWN_STARTED, EventKind::GAME_STARTED, EventKind::UPDATE_MONEY}) {
      EventManager::Listen(kind, ListenerFor(kind));
    }
  }
  void OnDisable() override {
    for (EventKind kind : {EventKind::COUNTDOWN_STARTED, EventKind::GAME_STARTED, EventKind::UPDATE_MONEY}) {
      EventManager::Unlisten(kind, ListenerFor(kind));
    }
  }

 private:
  // OnEnable and OnDisable both go through here, so Unlisten gets the same object and method for a
  // kind that Listen got. Building the listeners separately in the two places could leave a
  // subscription behind.
  Listener ListenerFor(EventKind kind) {
    switch (kind) {
      case EventKind::COUNTDOWN_STARTED: return Listener::Of(this, &BusCounter::Countdown);
      case EventKind::GAME_STARTED: return Listener::Of(this, &BusCounter::Started);
      // Stands for UPDATE_MONEY. A kind added to the two lists above without a case here would be
      // counted as money.
      default: return Listener::Of(this, &BusCounter::Money);
    }
  }
  void Countdown() { ++counts[EventKind::COUNTDOWN_STARTED]; }
  void Started() { ++counts[EventKind::GAME_STARTED]; }
  void Money() { ++counts[EventKind::UPDATE_MONEY]; }
};

// One launch of the game: a harness with the managers, a bus counter and the confetti in scene 1,
// loaded and stepped once. Two Rounds built one after the other over the same store act as a
// restart, because the preferences travel through the store.
struct Round {
  Harness harness;
  explicit Round(HarnessOptions options = {}) : harness(std::move(options)) {
    harness.RegisterScene(1, [](Engine& engine) {
      // The bus is created ahead of the counter and the managers, which subscribe to it.
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      engine.CreateGameObject("counter").AddComponent<BusCounter>();
      GameObject& confetti = engine.CreateGameObject("confetti");
      // Find passes over inactive objects: PerformanceModeSkipsTheConfetti expects nullptr
      // although this object exists. Starting inactive therefore makes a non-null Find mean that a
      // win switched the confetti on.
      confetti.SetActive(false);
      GameObject& managers = engine.CreateGameObject("GameManager");
      managers.AddComponent<GameManager>().confettiParticles = confetti;
      managers.AddComponent<ProfileManager>();
    });
    harness.LoadScene(1);
    harness.Step();  // GameManager registers at start
  }
  GameManager& game() { return *GameManager::Instance; }
  BusCounter& counter() { return *harness.Engine().FindObjectOfType<BusCounter>(); }
  // The fallback -999 is a value no test here stores, so a missing key fails the comparison
  // instead of passing for a stored 0 or 1.
  int Stored(std::string_view key) { return harness.Store().GetInt(key, -999); }
};

TEST(RoundState, FirstLaunchDefaults) {
  Round round;
  GameManager& game = round.game();
  EXPECT_TRUE(game.SoundsOn());
  EXPECT_TRUE(game.NamesOn());
  EXPECT_EQ(game.PlayerName(), "Player");
  EXPECT_EQ(game.Rank(), 0);
  EXPECT_EQ(game.SessionsCount(), 0);
  EXPECT_EQ(game.State(), State::Menu);
  EXPECT_EQ(ProfileManager::instance->cash, 0);
  // Checked last, after the getters above have run, so that a getter which saved its default would
  // be caught too.
  EXPECT_TRUE(round.harness.Store().Entries().empty()) << "reading defaults writes nothing";
}

TEST(RoundState, ToggledPreferencesAreStoredAndReadBackAfterARestart) {
  auto store = std::make_shared<MemorySettingsStore>();
  {
    // This Round ends with the block, so the two engines do not overlap. The shared pointer keeps
    // the store alive, and it alone carries the values over to the next Round.
    Round round({.store = store});
    round.game().ToggleSound();
    EXPECT_EQ(round.Stored("SoundsOn"), 1) << "1 means sounds off";
    round.game().ToggleNames();
    // Names are stored the plain way round, 1 for on, while sounds are stored inverted. Switching
    // both off therefore leaves 0 here and 1 above.
    EXPECT_EQ(round.Stored("NamesOn"), 0);
    round.game().SavePlayerName("Zed");
    round.game().AddRank(3);
  }
  Round restarted({.store = store});
  EXPECT_FALSE(restarted.game().SoundsOn());
  EXPECT_FALSE(restarted.game().NamesOn());
  EXPECT_EQ(restarted.game().PlayerName(), "Zed");
  EXPECT_EQ(restarted.game().Rank(), 3);
  restarted.game().ToggleSound();
  EXPECT_EQ(restarted.Stored("SoundsOn"), 0);
  EXPECT_TRUE(restarted.game().SoundsOn());
}

// A stored value and the state it must be read as. Just one value means on for each key: 1 for
// NamesOn and 0 for SoundsOn. Other numbers, such as 2, -1 or 5, read as off.
struct StoredPreferenceCase {
  std::string key;
  int stored;
  bool expectedOn;
};

class StoredPreferences : public ::testing::TestWithParam<StoredPreferenceCase> {};

TEST_P(StoredPreferences, AreReadAtCreation) {
  const auto& c = GetParam();
  auto store = std::make_shared<MemorySettingsStore>();
  // Must be stored before the Round is built, since GameManager reads its preferences when it is
  // created.
  store->SetInt(c.key, c.stored);
  Round round({.store = store});
  EXPECT_EQ(c.key == "NamesOn" ? round.game().NamesOn() : round.game().SoundsOn(), c.expectedOn);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredPreferences,
                         ::testing::Values(StoredPreferenceCase{"NamesOn", 1, true}, StoredPreferenceCase{"NamesOn", 0, false},
                                           StoredPreferenceCase{"NamesOn", 2, false},
                                           StoredPreferenceCase{"NamesOn", -1, false},
                                           StoredPreferenceCase{"SoundsOn", 0, true}, StoredPreferenceCase{"SoundsOn", 1, false},
                                           StoredPreferenceCase{"SoundsOn", 5, false}),
                         [](const auto& info) {
                           const int v = info.param.stored;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so a minus sign is spelled out: NamesOn with -1 becomes
                           // NamesOnMinus1.
                           return info.param.key + (v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v));
                         });

TEST(RoundState, AnEmptyStoredNameIsKeptBecauseTheKeyExists) {
  auto store = std::make_shared<MemorySettingsStore>();
  store->SetString("PlayerName", "");
  Round round({.store = store});
  EXPECT_EQ(round.game().PlayerName(), "");
}

TEST(RoundState, GameStartCountsDownForFourSecondsThenTheGameBegins) {
  Round round;
  round.game().GameStart();
  EXPECT_EQ(round.game().State(), State::Countdawn);
  EXPECT_EQ(round.counter().counts[EventKind::COUNTDOWN_STARTED], 1);
  // The two steps straddle the four-second mark: 3.9 s is still counting down, and 3.9 + 0.2 = 4.1
  // s is past it. The 0.1 s on either side keeps frame rounding from deciding the result.
  round.harness.StepSeconds(3.9);
  EXPECT_EQ(round.game().State(), State::Countdawn);
  EXPECT_EQ(round.counter().counts[EventKind::GAME_STARTED], 0);
  round.harness.StepSeconds(0.2);
  EXPECT_EQ(round.game().State(), State::Game);
  EXPECT_EQ(round.counter().counts[EventKind::GAME_STARTED], 1);
}

TEST(RoundState, APlayerDeathLosesTheRoundOnce) {
  Round round;
  round.game().GameStart();
  round.harness.StepSeconds(4.1);
  EventManager::Trigger(EventKind::ON_DIED);
  EXPECT_EQ(round.game().State(), State::Loose);
  // The state is already Loose, so this second death must not count another session.
  EventManager::Trigger(EventKind::ON_DIED);
  // One more frame, so that a count put off until the next frame would show up below as well.
  round.harness.Step();
  // One count for the loss itself (this scene has no analytics wrappers, whose level-finish report
  // would count another).
  EXPECT_EQ(round.Stored("SessionsCount"), 1);
  EXPECT_EQ(round.game().SessionsCount(), 1);
  const auto log = round.harness.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "IncrementSessionsCount"), 1);
}

TEST(RoundState, AWinIsDeclaredOnceShowsConfettiAndADeathAfterItStillLoses) {
  Round round;
  round.game().GameStart();
  round.harness.StepSeconds(4.1);
  EventManager::Trigger(EventKind::ON_WIN);
  // A repeated win while the state is Win is ignored, which keeps the stored count at 1.
  EventManager::Trigger(EventKind::ON_WIN);
  EXPECT_EQ(round.game().State(), State::Win);
  EXPECT_EQ(round.Stored("SessionsCount"), 1);
  EXPECT_TRUE(round.harness.Engine().Find("confetti"));

  // The guard against repeats compares with the same outcome only: a death after a win changes the
  // state to Loose and counts a second session, 1 + 1 = 2.
  EventManager::Trigger(EventKind::ON_DIED);
  EXPECT_EQ(round.game().State(), State::Loose);
  EXPECT_EQ(round.Stored("SessionsCount"), 2);
}

TEST(RoundState, PerformanceModeSkipsTheConfetti) {
  Round round;
  round.game().performanceMode = true;
  // Sent straight from the menu, without GameStart: a win is accepted there too, so no countdown
  // has to be stepped through.
  EventManager::Trigger(EventKind::ON_WIN);
  EXPECT_EQ(round.game().State(), State::Win);
  EXPECT_EQ(round.harness.Engine().Find("confetti"), nullptr);
}

TEST(RoundState, ADisabledGameManagerNoLongerHearsTheRound) {
  Round round;
  round.game().SetEnabled(false);
  EventManager::Trigger(EventKind::ON_DIED);
  // The disabled manager can still be reached through Instance, but the death did not get to it,
  // so it keeps the state it started in.
  EXPECT_EQ(round.game().State(), State::Menu);
}

TEST(Cash, AddCashStoresEveryChangeAndAnnouncesIt) {
  Round round;
  ProfileManager& profile = *ProfileManager::instance;
  profile.AddCash(100);
  // The balance may go below zero: 0 + 100 - 250 = -150. Both calls save and announce, hence two
  // UPDATE_MONEY events.
  profile.AddCash(-250);
  EXPECT_EQ(profile.cash, -150);
  EXPECT_EQ(round.Stored(Constants::cashString), -150);
  EXPECT_EQ(round.counter().counts[EventKind::UPDATE_MONEY], 2);
}

TEST(Cash, AHugeStoredBalanceDoesNotWrapAround) {
  auto store = std::make_shared<MemorySettingsStore>();
  // The key is spelled out here instead of taken from Constants::cashString. If the constant
  // changed, this balance would not be found, and the test would end at 100 instead of the
  // maximum.
  store->SetInt("PLAYER_CASH", std::numeric_limits<int>::max() - 10);
  store->SetInt("Rank", std::numeric_limits<int>::max());
  Round round({.store = store});
  // 10 below the maximum plus 100 does not fit an int, so the sum has to stop at the maximum. The
  // rank is already there and must stay when 1 is added.
  ProfileManager::instance->AddCash(100);
  round.game().AddRank(1);
  EXPECT_EQ(ProfileManager::instance->cash, std::numeric_limits<int>::max());
  EXPECT_EQ(round.game().Rank(), std::numeric_limits<int>::max());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
