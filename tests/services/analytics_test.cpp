// The analytics wrappers: what a round, an advert report and the app's life send to the three
// services, and in which order.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/events_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "scenes/arenas.h"
#include "services/analytics_manager.h"
#include "services/appmetrica_analytics.h"
#include "services/attribution_starter.h"
#include "services/facebook_analytics.h"
#include "characters/controls.h"
#include "support/hud_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// What a recorder holds, as "service initial:name[=value]", without the app's activation and the
// attribution start.
std::vector<std::string> Sent(const AnalyticsRecorder& record) {
  std::vector<std::string> out;
  for (const auto& e : record.events) {
    // These two come from the app's life rather than from a round; tests that care about them read
    // the recorder directly.
    if (e.name == "activate_app" || e.service == "attribution") continue;
    // Keeps only the service's first letter, as in "s:roundsPlayed=6" for the social service. A
    // value is cut to a whole number and parameters are left out; Describe renders those.
    out.push_back(e.service.substr(0, 1) + ":" + e.name + (e.value ? "=" + std::to_string(int(*e.value)) : ""));
  }
  return out;
}

// The persistent services with a GameManager and the round HUD's hub: both round flows.
struct AnalyticsScene {
  Harness harness;
  explicit AnalyticsScene(bool socialInitialisesAtOnce = true, int storedSessions = 0) {
    // Set before the scene loads, since the wrappers ask the social service to initialise as they
    // start.
    harness.Analytics().socialInitialisesAtOnce = socialInitialisesAtOnce;
    // With 0 the key is not written at all, so the code under test meets a store without it.
    if (storedSessions) harness.Store().SetInt("SessionsCount", storedSessions);
    harness.RegisterScene(1, [](Engine& engine) {
      scenes::BuildPersistentServices(engine);
      engine.CreateGameObject("GameManager").AddComponent<GameManager>();
      engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
    });
    harness.LoadScene(1);
    harness.Step();  // the wrappers start
  }
  AnalyticsRecorder& record() { return harness.Analytics(); }
  // What the round sent, without the app's activation and the attribution start.
  std::vector<std::string> Sent() { return ZUMBLY_TEST_UNIT::Sent(record()); }
  // Searches from the newest event back, so a name sent twice gives the later one, and a name
  // never sent gives null. The pointer leads into the recorder's own list: use it before the next
  // Clear.
  const RecordedAnalyticsEvent* Last(std::string_view name) {
    for (auto it = record().events.rbegin(); it != record().events.rend(); ++it) {
      if (it->name == name) return &*it;
    }
    return nullptr;
  }
};

// Keeps the order in which the parameters were sent, with strings quoted and integers bare, so a
// comparison checks the order too. Each pair ends in a space, which is why the expected texts do
// as well.
std::string Describe(const AnalyticsParams& params) {
  std::string out;
  for (const auto& [key, value] : params) {
    out += key + "=";
    if (const auto* s = std::get_if<std::string>(&value)) {
      out += "\"" + *s + "\" ";
    } else {
      out += std::to_string(std::get<std::int32_t>(value)) + " ";
    }
  }
  return out;
}

}  // namespace

// This ending counts a session before its result and again after it: from 5 stored, roundsPlayed
// goes out as 6 and then 7, and both level_finish and the store end with 7.
TEST(AnalyticsRound, AFinishedMenuRoundCountsTwoSessionsAndReportsInOrder) {
  struct Case {
    EventKind ending;
    std::string result;
  };
  for (const Case& c : {Case{EventKind::ON_WIN, "win"}, Case{EventKind::ON_DIED, "lose"}}) {
    SCOPED_TRACE(c.result);
    AnalyticsScene scene(true, 5);
    // Drops what the start recorded, so that the exact list below holds only the round.
    scene.record().Clear();
    EventManager::Trigger(c.ending);
    const std::vector<std::string> expected{
        "e:roundsPlayed", "s:roundsPlayed=6", "e:" + c.result, "s:" + c.result,
        "e:roundsPlayed", "s:roundsPlayed=7", "p:level_finish"};
    EXPECT_EQ(scene.Sent(), expected);
    const RecordedAnalyticsEvent* finish = scene.Last("level_finish");
    ASSERT_TRUE(finish);
    EXPECT_EQ(Describe(finish->params), "level_number=1 level_name=\"level\" level_count=7 level_diff=\"easy\" "
                                        "level_loop=1 level_random=0 level_type=\"normal\" result=\"" +
                                            c.result + "\" time=0 progress=100 continue=1 ");
    EXPECT_EQ(scene.harness.Store().GetInt("SessionsCount", 0), 7);
    EXPECT_EQ(scene.record().bufferSends, 1);
  }
}

TEST(AnalyticsRound, LevelStartCarriesTheSessionCountAndSendsTheBuffer) {
  AnalyticsScene scene(true, 3);
  scene.record().Clear();
  // Starting a level reports the stored count without raising it: 3 stays 3 in level_count, and no
  // roundsPlayed goes out.
  GameManager::Instance->GameStart();
  EXPECT_EQ(scene.Sent(), std::vector<std::string>{"p:level_start"});
  EXPECT_EQ(Describe(scene.Last("level_start")->params),
            "level_number=1 level_name=\"level\" level_type=\"normal\" level_diff=\"easy\" level_loop=1 "
            "level_random=0 level_count=3 ");
  EXPECT_EQ(scene.record().bufferSends, 1);
}

TEST(AnalyticsRound, TheHudHubReachesTheWrapperUntilItIsDisabled) {
  // No count is stored, so the first round is number 1. Unlike the menu flow, the hub's Win counts
  // once and sends no separate "win" event.
  AnalyticsScene scene;
  scene.record().Clear();
  EventsManager::instance->StartGame();
  EventsManager::instance->Win();
  EXPECT_EQ(scene.Sent(), (std::vector<std::string>{"p:level_start", "e:roundsPlayed", "s:roundsPlayed=1",
                                                    "p:level_finish"}));
  // Index 7 is "result", the eighth parameter of level_finish; a parameter added ahead of it would
  // shift the index.
  EXPECT_EQ(std::get<std::string>(scene.Last("level_finish")->params[7].second), "win");

  scene.record().Clear();
  // Disabling this one wrapper must silence the whole round, including the roundsPlayed events
  // that go to the other two services.
  AppmetricaAnalytics::Instance->SetEnabled(false);
  EventsManager::instance->StartGame();
  EventsManager::instance->Win();
  EXPECT_TRUE(scene.Sent().empty());
}

// The round HUD's flow: the player falling, or the last bot falling, in a scene with the wrappers.
TEST(AnalyticsRound, TheHudFlowCountsOneSessionPerRound) {
  struct Case {
    bool playerFalls;
    std::vector<std::string> sent;
    std::string result;
  };
  // The social service hears of a loss before the session is counted, but of a win only after
  // level_finish. The lists are compared whole, so this order is part of the check.
  for (const Case& c : {Case{true, {"s:loose", "e:roundsPlayed", "s:roundsPlayed=1", "p:level_finish"}, "loose"},
                        Case{false, {"e:roundsPlayed", "s:roundsPlayed=1", "p:level_finish", "s:win"}, "win"}}) {
    SCOPED_TRACE(c.result);
    hud_test::HudScene scene;
    // HudScene brings no analytics wrappers of its own, so they are added to the scene already
    // loaded.
    scenes::BuildPersistentServices(scene.Engine());
    Controls& player = scene.Character({.tag = "Player", .position = {0, 10, 0}});
    Controls& bot = scene.Character({.position = {3, 10, 0}});
    scene.harness.Step(2);
    scene.harness.Analytics().Clear();
    Controls& falling = c.playerFalls ? player : bot;
    // With the default values no gravity acts on the characters, so both hang at height 10 until
    // one is put at height 1, which the game takes for a fall. Keeping x leaves them 3 apart.
    falling.transform().SetPosition({falling.transform().position().x, 1, 0});
    scene.harness.Step(2);
    EXPECT_EQ(Sent(scene.harness.Analytics()), c.sent);
    const RecordedAnalyticsEvent* finish = nullptr;
    for (const auto& e : scene.harness.Analytics().events) {
      if (e.name == "level_finish") finish = &e;
    }
    ASSERT_TRUE(finish);
    EXPECT_EQ(std::get<std::string>(finish->params[7].second), c.result);
    // One round adds one session here, where the ending of the menu flow adds two.
    EXPECT_EQ(scene.harness.Store().GetInt("SessionsCount", 0), 1);
  }
}

TEST(AnalyticsRound, TheLevelFinishReportWithoutAGameManagerStillReports) {
  Harness harness;
  // Only the persistent services are built, so the report has no GameManager to draw on and must
  // still go out.
  harness.RegisterScene(1, [](Engine& engine) { scenes::BuildPersistentServices(engine); });
  harness.LoadScene(1);
  harness.Step();
  AppmetricaAnalytics::Instance->SendLevelFinishEvent("loose");
  const auto& events = harness.Analytics().events;
  // Calling back() on an empty list is undefined, so the test stops here if nothing was recorded.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "level_finish");
  // Index 2 is level_count. It is 0 because no session was stored and sending the report alone
  // counts none.
  EXPECT_EQ(std::get<std::int32_t>(events.back().params[2].second), 0);
}

TEST(AnalyticsAds, ConnectionFollowsReachability) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online);
    AnalyticsScene scene;
    // Reachability is set after the wrappers have started, so the offline case passes only if it
    // is looked up when the event is sent.
    scene.harness.App().SetInternetReachable(online);
    AppmetricaAnalytics::Instance->SendAdEvent("video_ads_started", "rewarded", "x3_reward", "start");
    const RecordedAnalyticsEvent* e = scene.Last("video_ads_started");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->service, "parameterised");
    EXPECT_EQ(Describe(e->params), "ad_type=\"rewarded\" placement=\"x3_reward\" result=\"start\" connection=" +
                                       std::string(online ? "1 " : "0 "));
  }
}

TEST(AnalyticsManagerEvents, DebugEventsWritesTheLogLineAndMirrorsOnRequest) {
  struct Case {
    bool debugEvents;
    bool toFacebook;
    std::vector<std::string> sent;
  };
  // The "e" service gets the event in both cases; the social copy depends on toFacebook, and the
  // log line on debugEvents.
  for (const Case& c : {Case{true, true, {"e:videoTotal", "s:videoTotal"}}, Case{false, false, {"e:videoTotal"}}}) {
    SCOPED_TRACE(c.debugEvents);
    AnalyticsScene scene;
    scene.record().Clear();
    AnalyticsManager::Instance->debugEvents = c.debugEvents;
    AnalyticsManager::Instance->SendEvent("videoTotal", c.toFacebook);
    EXPECT_EQ(scene.Sent(), c.sent);
    const auto log = scene.harness.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Analytics:: videoTotal"), c.debugEvents ? 1 : 0);
  }
}

TEST(AnalyticsSocial, EventsBeforeInitialisationAreDroppedAndActivationFollowsResumes) {
  AnalyticsScene scene(/*socialInitialisesAtOnce=*/false);
  EXPECT_EQ(scene.record().socialLocales, std::vector<std::string>{"en_US"});
  // Tries all three forms while initialisation is still pending: a name alone, with a number, and
  // with parameters.
  FacebookAnalytics::Instance->SendEvent("win");
  FacebookAnalytics::Instance->SendEvent("roundsPlayed", 4);
  FacebookAnalytics::Instance->SendEvent("x", AnalyticsParams{{"k", std::int32_t{1}}});
  EXPECT_TRUE(scene.record().Names("social").empty());

  scene.record().CompleteSocialInit();
  // Activation is the only social event now, so the three earlier ones were dropped and not queued
  // for later.
  EXPECT_EQ(scene.record().Names("social"), std::vector<std::string>{"activate_app"});
  FacebookAnalytics::Instance->SendEvent("roundsPlayed", 4);
  ASSERT_TRUE(scene.Last("roundsPlayed"));
  EXPECT_EQ(scene.Last("roundsPlayed")->value, std::optional<float>(4.0f));

  scene.record().Clear();
  scene.harness.Engine().NotifyApplicationPause(true);
  EXPECT_TRUE(scene.record().Names("social").empty()) << "a pause does nothing";
  scene.harness.Engine().NotifyApplicationPause(false);
  EXPECT_EQ(scene.record().Names("social"), std::vector<std::string>{"activate_app"});
  // One locale is recorded for each initialisation, so a resume that initialised again would make
  // this 2.
  EXPECT_EQ(scene.record().socialLocales.size(), 1u) << "an initialised service is not initialised again";
}

TEST(AnalyticsServices, ASecondCopyFromAReloadDestroysItselfAndAttributionStartsOnce) {
  AnalyticsScene scene;
  // Remembers the first copies, so that after the reload their identity can be compared and not
  // just their number.
  AnalyticsManager* manager = AnalyticsManager::Instance.get();
  AppmetricaAnalytics* appmetrica = AppmetricaAnalytics::Instance.get();
  scene.harness.LoadScene(1);
  // Gives the second copies time to start and remove themselves before they are counted.
  scene.harness.Step(2);
  EXPECT_EQ(AnalyticsManager::Instance.get(), manager);
  EXPECT_EQ(AppmetricaAnalytics::Instance.get(), appmetrica);
  auto& engine = scene.harness.Engine();
  EXPECT_EQ(engine.FindObjectsOfType<AnalyticsManager>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<FacebookAnalytics>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<AppmetricaAnalytics>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<AttributionStarter>().size(), 1u);
  EXPECT_TRUE(AnalyticsManager::Instance->debugEvents);

  ASSERT_EQ(scene.record().attributionKeys.size(), 1u);
  const std::string key = scene.record().attributionKeys[0];
  EXPECT_FALSE(key.empty());
  // The key is meant for the attribution service alone and must not turn up in any log line.
  for (const std::string& line : scene.harness.Log()) EXPECT_EQ(line.find(key), std::string::npos) << line;
  // Nothing was cleared in this test, so this covers both loads: the second copy must not activate
  // the app again.
  EXPECT_EQ(scene.record().Names("social"), std::vector<std::string>{"activate_app"});
}

}  // namespace ZUMBLY_TEST_UNIT
