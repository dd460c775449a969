// The daily reward calendar on the game's own panel: which day is on offer across a week of clock
// readings and both stored date forms, the claim and its arithmetic, the end of a cycle, and the
// missed days collected one per scene start. Every start is a fresh scene on the same store, as
// the game reloads its scene for every round.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_api.h"
#include "platform/store/memory_settings_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "scenes/daily_rewards_panel.h"
#include "ui/daily_rewards.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace std::chrono;
using platform::testing::Harness;
using Moment = DailyRewards::Moment;

namespace {

// The cycle of most cases began at 10:00 on 20 December 2026.
const Moment kBegan = sys_days{2026y / December / 20} + 10h;
constexpr auto kDay = days{1};

// What the panel shows of the day on offer: its cell's amount and kind.
struct Offer {
  std::string amount;
  std::string kind;
};
const Offer kOffers[DailyRewards::kDays] = {
    {"100", "COINS"}, {"x1", "UNCOMMON SKIN"}, {"300", "COINS"},    {"x1", "RARE SKIN"},
    {"500", "COINS"}, {"750", "COINS"},        {"x1", "EPIC SKIN"},
};

// One start of the round's scene at `now`: the managers the calendar talks to and the calendar as
// the arenas build it, on a store that outlives the start.
struct SceneStart {
  Harness harness;

  SceneStart(std::shared_ptr<SettingsStore> store, Moment now) : harness({.store = std::move(store)}) {
    harness.Clock().Set(now);
    harness.RegisterScene(1, [](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
      engine.CreateGameObject("ProfileManager").AddComponent<ProfileManager>();
      scenes::BuildDailyRewards(engine);
    });
    harness.LoadScene(1);
    harness.Step();
  }

  DailyRewards& calendar() { return *DailyRewards::instance; }
  int cash() { return harness.Store().GetInt("PLAYER_CASH"); }
  // What a player does: opens the calendar and taps its claim button.
  void OpenAndClaim() {
    EventManager::Trigger(EventKind::OPEN_DAILY_REWARD);
    harness.Tap(*calendar().claimButton->GetComponent<RectTransform>());
  }
  // The day whose cell wears the highlight, or -1.
  int HighlightedDay() {
    int found = -1;
    for (int day = 0; day < DailyRewards::kDays; ++day) {
      Reward& cell = *calendar().rewards[static_cast<std::size_t>(day)];
      if (cell.GetComponent<Image>()->sprite.get() == cell.selectedSprite.get()) {
        EXPECT_EQ(found, -1) << "one day at most is highlighted";
        found = day;
      }
    }
    return found;
  }
  // How many days wear the claimed tick; they must be the first days of the week.
  int ClaimedMarks() {
    int shown = 0;
    for (int day = 0; day < DailyRewards::kDays; ++day) {
      if (!calendar().rewards[static_cast<std::size_t>(day)]->claimedMark->activeSelf()) continue;
      EXPECT_EQ(shown, day) << "a tick on day " << day + 1 << " after an unticked day";
      ++shown;
    }
    return shown;
  }
  // True when the panel shows `day` on offer in every place a player would look.
  void ExpectOffered(int day) {
    DailyRewards& c = calendar();
    EXPECT_TRUE(c.IsRewardAvailable());
    EXPECT_TRUE(c.claimButton->interactable);
    EXPECT_EQ(HighlightedDay(), day);
    EXPECT_EQ(c.amountText->text, kOffers[day].amount);
    EXPECT_EQ(c.skinOrCashText->text, kOffers[day].kind);
    Reward& cell = *c.rewards[static_cast<std::size_t>(day)];
    EXPECT_EQ(c.rewardsImg->sprite.get(), cell.daySprite.get());
  }
  void ExpectNothingOffered() {
    DailyRewards& c = calendar();
    EXPECT_FALSE(c.IsRewardAvailable());
    EXPECT_FALSE(c.claimButton->interactable);
    EXPECT_EQ(HighlightedDay(), -1);
    EXPECT_EQ(c.amountText->text, "REWARD");
    EXPECT_EQ(c.skinOrCashText->text, "CLAIMED");
  }
  int WarningsAboutTheCycle() {
    const auto lines = harness.Log();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Daily rewards") != std::string::npos;
    }));
  }
};

std::shared_ptr<SettingsStore> StoreWith(std::optional<std::string> began, int claimed) {
  auto store = std::make_shared<MemorySettingsStore>();
  if (began) store->SetString("PlayerLoginDateTime", *began);
  if (claimed != 0) store->SetInt("DailyReward", claimed);
  return store;
}

TEST(DailyRewardsMoment, ReadsTheStoredFormAndTheUsGeneralFormToTheSecond) {
  const Moment christmasEve = sys_days{2026y / December / 24} + 15h + 4min + 5s;
  EXPECT_EQ(DailyRewards::FormatMoment(christmasEve + 999ms), "2026-12-24 15:04:05");
  struct Case {
    const char* text;
    std::optional<Moment> moment;
  };
  const Case cases[] = {
      {"2026-12-24 15:04:05", christmasEve},
      {"12/24/2026 3:04:05 PM", christmasEve},
      {"1/2/2027 9:00:00 AM", sys_days{2027y / January / 2} + 9h},
      {"1/2/2027 12:00:00 AM", sys_days{2027y / January / 2}},
      {"1/2/2027 12:30:00 PM", sys_days{2027y / January / 2} + 12h + 30min},
      {"2028-02-29 00:00:00", sys_days{2028y / February / 29}},
      // Neither form, or not a moment of the calendar.
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"2026-12-24T15:04:05Z", std::nullopt},
      {"2026-12-24 15:04:05 and more", std::nullopt},
      {"2026-12-24 15:04", std::nullopt},
      {"2026-02-29 10:00:00", std::nullopt},
      {"2026-13-01 10:00:00", std::nullopt},
      {"2026-12-24 24:00:00", std::nullopt},
      {"12/24/2026 13:04:05 PM", std::nullopt},
      {"12/24/2026 0:04:05 AM", std::nullopt},
      {"12/24/2026 3:04:05", std::nullopt},
      {"24/12/2026 3:04:05 PM", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyRewards::ParseMoment(c.text), c.moment) << '"' << c.text << '"';
  }
  EXPECT_EQ(DailyRewards::ParseMoment(DailyRewards::FormatMoment(christmasEve)), christmasEve);
}

// The decision of one scene start, across clock readings against the stored cycle.
TEST(DailyRewards, OffersTheNextDayOnlyOnceMoreDaysHavePassedThanWereClaimed) {
  struct Case {
    const char* name;
    std::optional<std::string> began;  // the stored cycle start; none: never stored
    int claimed;
    Moment now;
    int offered;  // -1: nothing on offer
  };
  const std::string iso = "2026-12-20 10:00:00";
  const Case cases[] = {
      {"first start ever", std::nullopt, 0, kBegan, 0},
      {"an ended cycle", "", 0, kBegan, 0},
      {"day 0 left unclaimed", iso, 0, kBegan + 5h, 0},
      {"same day, claimed", iso, 1, kBegan + 23h, -1},
      {"exactly one day later", iso, 1, kBegan + kDay, -1},
      {"one day and a second later", iso, 1, kBegan + kDay + 1s, 1},
      {"three and a half days, one claimed", iso, 1, kBegan + 84h, 1},
      {"three and a half days, three claimed", iso, 3, kBegan + 84h, 3},
      {"three and a half days, four claimed", iso, 4, kBegan + 84h, -1},
      {"five days later", iso, 5, kBegan + 5 * kDay + 1min, 5},
      {"six days later", iso, 6, kBegan + 6 * kDay + 1s, 6},
      {"seven days later, one claimed", iso, 1, kBegan + 7 * kDay + 1h, 1},
      {"a month later, six claimed", iso, 6, kBegan + 30 * kDay, 6},
      {"clock set back, one claimed", iso, 1, kBegan - 2 * kDay, -1},
      {"clock set back, none claimed", iso, 0, kBegan - 2 * kDay, 0},
      {"clock set back from day three", iso, 3, kBegan + kDay + 1h, -1},
      // The form an earlier store may hold: 10:00 in the morning, and in the evening.
      {"US form, a day later", "12/20/2026 10:00:00 AM", 1, kBegan + kDay + 1s, 1},
      {"US form, evening start", "12/20/2026 10:00:00 PM", 1, kBegan + kDay + 1s, -1},
      {"US form, two days after the evening", "12/20/2026 10:00:00 PM", 2, kBegan + 2 * kDay + 12h + 1s, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = StoreWith(c.began, c.claimed);
    SceneStart start(store, c.now);
    if (c.offered < 0) {
      start.ExpectNothingOffered();
    } else {
      start.ExpectOffered(c.offered);
    }
    EXPECT_EQ(start.WarningsAboutTheCycle(), 0);
    EXPECT_EQ(store->GetInt("DailyReward"), c.claimed) << "a start claims nothing and takes nothing back";
    // A cycle in progress keeps its start, whatever the clock says; a new one begins now.
    const std::string expectedBegan =
        c.began && !c.began->empty() ? *c.began : DailyRewards::FormatMoment(c.now);
    EXPECT_EQ(store->GetString("PlayerLoginDateTime"), expectedBegan);
  }
}

TEST(DailyRewards, AnUnreadableCycleStartBeginsANewCycleWithOneLogLine) {
  for (const char* stored : {"soon", "2026-02-30 10:00:00", "20/12/2026 10:00:00"}) {
    SCOPED_TRACE(stored);
    auto store = StoreWith(stored, 3);
    const Moment now = kBegan + 10 * kDay;
    SceneStart start(store, now);
    start.ExpectOffered(0);
    EXPECT_EQ(start.WarningsAboutTheCycle(), 1);
    EXPECT_EQ(store->GetString("PlayerLoginDateTime"), DailyRewards::FormatMoment(now));
    EXPECT_EQ(store->GetInt("DailyReward"), 0);

    start.OpenAndClaim();
    EXPECT_EQ(start.cash(), 100);
    EXPECT_EQ(store->GetInt("DailyReward"), 1);
  }
}

TEST(DailyRewards, ACountNoDayHasBeginsANewCycle) {
  for (const int claimed : {-1, 7, 40}) {
    SCOPED_TRACE(claimed);
    auto store = StoreWith("2026-12-20 10:00:00", claimed);
    SceneStart start(store, kBegan + 3 * kDay);
    start.ExpectOffered(0);
    EXPECT_EQ(start.WarningsAboutTheCycle(), 1);
    EXPECT_EQ(store->GetInt("DailyReward"), 0);
  }
}

// Claiming each day of the cycle on the day it comes on offer.
TEST(DailyRewards, ClaimGivesTheDaysRewardOnceAndShowsItClaimed) {
  struct Case {
    int day;
    int coins;  // a skin day gives none in this build, and still counts
    bool endsCycle;
  };
  const Case cases[] = {{0, 100, false}, {1, 0, false},   {2, 300, false}, {3, 0, false},
                        {4, 500, false}, {5, 750, false}, {6, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    auto store = StoreWith("2026-12-20 10:00:00", c.day);
    store->SetInt("PLAYER_CASH", 40);
    SceneStart start(store, kBegan + c.day * kDay + 1h);
    start.ExpectOffered(c.day);
    EXPECT_EQ(start.ClaimedMarks(), c.day);

    start.OpenAndClaim();
    EXPECT_EQ(start.ClaimedMarks(), c.day + 1);
    DailyRewards& calendar = start.calendar();
    EXPECT_EQ(start.cash(), 40 + c.coins);
    EXPECT_EQ(ProfileManager::instance->cash, 40 + c.coins);
    EXPECT_FALSE(calendar.IsRewardAvailable());
    EXPECT_FALSE(calendar.claimButton->interactable);
    EXPECT_EQ(calendar.amountText->text, "REWARD");
    EXPECT_EQ(calendar.skinOrCashText->text, "CLAIMED");
    EXPECT_EQ(store->GetInt("DailyReward"), c.endsCycle ? 0 : c.day + 1);
    EXPECT_EQ(store->GetString("PlayerLoginDateTime"), c.endsCycle ? "" : "2026-12-20 10:00:00");

    start.harness.Tap(*calendar.claimButton->GetComponent<RectTransform>());
    EXPECT_EQ(start.cash(), 40 + c.coins) << "a second tap gives nothing";
  }
}

// A claim more than six days into the cycle ends it, however many rewards it had given.
TEST(DailyRewards, AClaimAfterSixDaysEndsTheCycleAndTheNextStartBeginsAnother) {
  struct Case {
    const char* name;
    int claimed;
    Moment claimedAt;
    bool endsCycle;
  };
  const Case cases[] = {
      {"day 6 six days in", 6, kBegan + 6 * kDay + 1h, true},
      {"day 1 after seven days", 1, kBegan + 7 * kDay + 1h, true},
      {"day 5 five days in", 5, kBegan + 5 * kDay + 1h, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = StoreWith("2026-12-20 10:00:00", c.claimed);
    {
      SceneStart start(store, c.claimedAt);
      start.OpenAndClaim();
    }
    const Moment next = c.claimedAt + 10min;
    SceneStart after(store, next);
    if (c.endsCycle) {
      after.ExpectOffered(0);
      EXPECT_EQ(store->GetString("PlayerLoginDateTime"), DailyRewards::FormatMoment(next));
    } else {
      after.ExpectNothingOffered();
      EXPECT_EQ(store->GetInt("DailyReward"), c.claimed + 1);
    }
  }
}

// The player comes back three and a half days after the cycle began, having claimed day 0.
TEST(DailyRewards, MissedDaysComeOnePerSceneStartThenTheWaitResumes) {
  auto store = StoreWith("2026-12-20 10:00:00", 1);
  const Moment back = kBegan + 84h;
  for (const int day : {1, 2, 3}) {
    SCOPED_TRACE(day);
    SceneStart start(store, back + day * 1min);
    start.ExpectOffered(day);
    start.OpenAndClaim();
    EXPECT_FALSE(start.calendar().IsRewardAvailable());
    EXPECT_FALSE(start.calendar().claimButton->interactable);
  }
  SceneStart caughtUp(store, back + 5min);
  caughtUp.ExpectNothingOffered();
  EXPECT_EQ(store->GetInt("DailyReward"), 4);

  SceneStart nextDay(store, kBegan + 4 * kDay + 1s);
  nextDay.ExpectOffered(4);
}

TEST(DailyRewards, PanelOpensOnItsEventAndClosingAnnouncesIt) {
  SceneStart start(StoreWith(std::nullopt, 0), kBegan);
  DailyRewards& calendar = start.calendar();
  EXPECT_FALSE(calendar.panel->activeSelf());
  int closed = 0;
  struct CloseCounter : Behaviour {
    int* count = nullptr;
    void OnEnable() override {
      EventManager::Listen(EventKind::CLOSE_DAILY_REWARD, Listener::Of(this, &CloseCounter::Closed));
    }
    void OnDisable() override {
      EventManager::Unlisten(EventKind::CLOSE_DAILY_REWARD, Listener::Of(this, &CloseCounter::Closed));
    }
    void Closed() { ++*count; }
  };
  start.harness.Engine().CreateGameObject("Close counter").AddComponent<CloseCounter>().count = &closed;
  const std::size_t playedBefore = start.harness.PlayedClips().size();

  EventManager::Trigger(EventKind::OPEN_DAILY_REWARD);
  EXPECT_TRUE(calendar.panel->activeSelf());
  start.harness.Tap(*calendar.closeButton->GetComponent<RectTransform>());
  EXPECT_FALSE(calendar.panel->activeSelf());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(start.harness.PlayedClips().size(), playedBefore + 2) << "a click on opening and on closing";
  EXPECT_TRUE(calendar.IsRewardAvailable()) << "closing claims nothing";

  // Switched off, the calendar no longer opens; its panel stays shut.
  calendar.SetEnabled(false);
  EventManager::Trigger(EventKind::OPEN_DAILY_REWARD);
  EXPECT_FALSE(calendar.panel->activeSelf());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
