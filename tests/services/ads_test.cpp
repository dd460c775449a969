// The game's ad services over the harness's fake platform: start-up, the retries, the rewarded
// video's contract and its rewards on the result panels, the interstitial pacing and the
// session-ad offer's count of rounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/scene_api.h"
#include "platform/services/analytics.h"
#include "platform/testing/harness.h"
#include "scenes/arenas.h"
#include "scenes/classic_panels.h"
#include "scenes/scene_kit.h"
#include "services/ad_manager.h"
#include "services/advertisement_manager.h"
#include "services/interstitials_manager.h"
#include "services/max_manager.h"
#include "support/hud_scene.h"
#include "ui/loose.h"
#include "ui/win.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::FakeAdPlatform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

// Hears the five rewards, in the order they are announced, and how many analytics events had been
// sent by then.
class RewardRecorder : public Behaviour {
 public:
  // Grows in step with analyticsSentBefore: entry i of one belongs to entry i of the other.
  std::vector<EventKind> heard;
  std::vector<std::size_t> analyticsSentBefore;
  // Null while the scene is being built, since the builder that adds this component has no
  // recorder to hand over. AdsScene sets it right after the load; a reward heard before that is
  // noted with a count of 0.
  AnalyticsRecorder* analytics = nullptr;
  // The handlers take no argument that would tell the events apart, so each kind gets a small
  // method of its own that passes its kind on to Heard.
  void OnEnable() override {
    EventManager::Listen(EventKind::REWARD_TRIPLED, Listener::Of(this, &RewardRecorder::Tripled));
    EventManager::Listen(EventKind::GET_RANDOM_SKIN, Listener::Of(this, &RewardRecorder::RandomSkin));
    EventManager::Listen(EventKind::GET_FREE_MONEY, Listener::Of(this, &RewardRecorder::FreeMoney));
    EventManager::Listen(EventKind::REWARD_TRIPLED_ON_LOOSE,
                         Listener::Of(this, &RewardRecorder::TripledOnLoose));
    EventManager::Listen(EventKind::GET_REWARD_SKIN, Listener::Of(this, &RewardRecorder::RewardSkin));
  }
  void Tripled() { Heard(EventKind::REWARD_TRIPLED); }
  void RandomSkin() { Heard(EventKind::GET_RANDOM_SKIN); }
  void FreeMoney() { Heard(EventKind::GET_FREE_MONEY); }
  void TripledOnLoose() { Heard(EventKind::REWARD_TRIPLED_ON_LOOSE); }
  void RewardSkin() { Heard(EventKind::GET_REWARD_SKIN); }
  // Runs inside the announcement itself, so the size stored here splits the analytics events into
  // those sent before the reward and those sent after it.
  void Heard(EventKind kind) {
    heard.push_back(kind);
    analyticsSentBefore.push_back(analytics ? analytics->events.size() : 0);
  }
};

// The persistent services of the boot scene, the round's managers and the classic result panels;
// the platform's start-up answered unless asked not to.
struct AdsScene {
  Harness harness;
  int sessions;

  // The default of 5 stored sessions is past the first rounds, in which the pacing refuses
  // interstitials. With `initialise` false the platform's start-up stays unanswered, and the test
  // chooses which answers to give and when.
  explicit AdsScene(int sessionsCount = 5, bool initialise = true) : sessions(sessionsCount) {
    // Stored before the scene loads, so that a service reading the count as it starts already
    // finds it.
    harness.Store().SetInt("SessionsCount", sessions);
    // Registered as a builder rather than built once, because scene 0 can be loaded again: the
    // reload test relies on this to get a second set of the services.
    harness.RegisterScene(0, [](Engine& engine) {
      scenes::BuildPersistentServices(engine);
      GameObject& managers = engine.CreateGameObject("GameManager");
      managers.AddComponent<GameManager>();
      managers.AddComponent<ProfileManager>();
      managers.AddComponent<RewardRecorder>();
      Transform& canvas = scenes::BuildScreenCanvas(engine).transform();
      scenes::BuildWinPanel(engine, canvas);
      scenes::BuildLosePanel(engine, canvas);
    });
    harness.LoadScene(0);
    FindObjectOfType<RewardRecorder>()->analytics = &harness.Analytics();
    // By the end of this step the platform has been asked to initialise, so the answers below have
    // a request to complete.
    harness.Step();
    if (initialise) {
      // The order matters: the answer to the initialisation is what makes MaxManager request both
      // loads, and only then is there a load to complete. Afterwards one interstitial and one
      // rewarded video are ready.
      ads().CompleteInitialization();
      ads().CompleteInterstitialLoad();
      ads().CompleteRewardedLoad();
    }
  }
  FakeAdPlatform& ads() { return harness.Ads(); }
  AdvertisementManager& videos() { return *AdvertisementManager::Instance; }
  InterstitialsManager& pacer() { return *InterstitialsManager::Instance; }
  // Looks the recorder up on each call and returns its own list, so a test sees rewards announced
  // since the last call.
  std::vector<EventKind>& heard() { return FindObjectOfType<RewardRecorder>()->heard; }
  int cash() { return ProfileManager::instance->cash; }
  // Matches any part of any line logged so far, so it tells that something was logged, not when or
  // how often.
  bool Logged(std::string_view text) {
    const auto lines = harness.Log();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

// The parameterised ad reports, as "event ad_type placement result", in order.
std::vector<std::string> AdReports(const AnalyticsRecorder& analytics, std::size_t from = 0) {
  std::vector<std::string> reports;
  // `from` is an index into all events of all services, normally the size of the list before the
  // action under test, so that earlier reports are left out.
  for (std::size_t i = from; i < analytics.events.size(); ++i) {
    const RecordedAnalyticsEvent& e = analytics.events[i];
    // Other services may receive events of the same run; only the parameterised ones carry the
    // values read below.
    if (e.service != "parameterised" || !e.name.starts_with("video_ads_")) continue;
    std::string line = e.name;
    // Looping over the keys on the outside fixes the order of the words whatever order the
    // parameters were sent in. A missing parameter adds nothing, so the line comes out one word
    // short and fails the comparison.
    for (const char* key : {"ad_type", "placement", "result"}) {
      for (const auto& [name, value] : e.params) {
        // std::get throws if the value is not held as a string, so a parameter sent as a number
        // fails the test instead of being skipped.
        if (name == key) line += " " + std::get<std::string>(value);
      }
    }
    reports.push_back(line);
  }
  return reports;
}

// Counts exact names within one service. The same event may go to several, as "videoTotal" does to
// "engine" and "social", so a count over all of them would be too high.
int Sent(const AnalyticsRecorder& analytics, std::string_view service, std::string_view name) {
  const std::vector<std::string> names = analytics.Names(service);
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

bool IsUnitId(const std::string& id) {
  return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

TEST(MaxManagerTest, StartsThePlatformLoadsBothUnitsMakesTheBannerAndShowsItFiveSecondsIn) {
  // Start-up is left unanswered, so that the calls made before the answer and those caused by it
  // can be checked apart.
  AdsScene scene(5, false);
  FakeAdPlatform& ads = scene.ads();
  EXPECT_EQ(ads.calls(), (std::vector<std::string>{"SetSdkKey", "Initialize"}))
      << "nothing before initialisation";
  EXPECT_EQ(ads.sdkKey().size(), 86u);
  // The cast keeps std::isalnum defined: passing it a negative char is undefined behaviour where
  // char is signed.
  EXPECT_TRUE(std::all_of(ads.sdkKey().begin(), ads.sdkKey().end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  }));

  // Drops the two start-up calls, so the list compared below holds only what the answer sets off.
  ads.ClearCalls();
  ads.CompleteInitialization();
  const MaxManager& max = *MaxManager::Instance;
  for (const std::string* id : {&max.interstitialAdUnitId, &max.rewardedAdUnitId, &max.bannerAdUnitId})
    EXPECT_TRUE(IsUnitId(*id)) << *id;
  // Comparing the whole list also pins the order and shows that the banner is created and coloured
  // but not yet shown.
  EXPECT_EQ(ads.calls(),
            (std::vector<std::string>{
                "LoadInterstitial " + max.interstitialAdUnitId, "LoadRewardedAd " + max.rewardedAdUnitId,
                "CreateBanner " + max.bannerAdUnitId, "BannerColor " + max.bannerAdUnitId}));
  EXPECT_EQ(ads.bannerColor(), Color::white());
  // The two steps bracket the five-second mark: no banner at 4.8 s, exactly one request for it by
  // 5.1 s.
  scene.harness.StepSeconds(4.8);
  EXPECT_EQ(ads.CountCalls("ShowBanner"), 0);
  scene.harness.StepSeconds(0.3);
  EXPECT_EQ(ads.CountCalls("ShowBanner " + max.bannerAdUnitId), 1);
  // The key goes to the platform but must not turn up in any log line.
  for (const std::string& line : scene.harness.Log())
    EXPECT_EQ(line.find(ads.sdkKey()), std::string::npos) << line;
}

TEST(MaxManagerTest, AnAlreadyInitialisedPlatformIsLeftAsItIs) {
  Harness harness;
  // Set before the scene loads, because the services look at the platform as they start. AdsScene
  // loads its scene in its constructor and leaves no room for this, so the test builds its own.
  harness.Ads().SetInitialized(true);
  harness.RegisterScene(0, [](Engine& engine) { scenes::BuildPersistentServices(engine); });
  harness.LoadScene(0);
  // Six seconds go past the moment at which the banner would be shown, so the empty list rules out
  // a late call as well as the early ones.
  harness.StepSeconds(6);
  EXPECT_TRUE(harness.Ads().calls().empty());
}

TEST(MaxManagerTest, AReloadedBootSceneBringsCopiesThatGiveWayToTheFirst) {
  AdsScene scene;
  scene.harness.Engine().LoadScene(0);
  // Gives the load and the removal of the surplus copies time to take effect before the objects
  // are counted.
  scene.harness.Step(2);
  EXPECT_EQ(FindObjectsOfType<MaxManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<AdvertisementManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<InterstitialsManager>().size(), 1u);
  EXPECT_EQ(scene.ads().CountCalls("Initialize"), 1);
  // A copy that went away but left its callback behind would not show in the object counts, yet
  // one video's reward would then be handled twice.
  EXPECT_EQ(scene.ads().subscriberCount(AdCallback::RewardedReceivedReward), 1);
  EXPECT_EQ(scene.ads().subscriberCount(AdCallback::SdkInitialized), 1);
}

struct RetryCase {
  const char* name;
  // The fake's method that fails this unit's load, called with the error code.
  void (FakeAdPlatform::*fail)(int);
  AdCallback displayFailed;
  // The call's name without the unit id, so that CountCalls finds it whichever id follows.
  const char* load;
};

class Retries : public ::testing::TestWithParam<RetryCase> {};

TEST_P(Retries, AFailedLoadIsTriedAgainEveryThreeSecondsAndAFailedShowReloadsAtOnce) {
  AdsScene scene;
  FakeAdPlatform& ads = scene.ads();
  const char* load = GetParam().load;
  // Start-up has already loaded once, so all counts are relative. With 1 before, the first failure
  // leaves 1 at 2.9 s and gives 2 at 3.05 s, the second gives 3, and the failed show makes it 4.
  const int before = ads.CountCalls(load);
  // The second round shows that a retry which fails as well starts a new wait, counted from its
  // own failure.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    (ads.*GetParam().fail)(204);
    scene.harness.StepSeconds(2.9);
    EXPECT_EQ(ads.CountCalls(load), before + attempt - 1) << "attempt " << attempt;
    scene.harness.StepSeconds(0.15);
    EXPECT_EQ(ads.CountCalls(load), before + attempt) << "attempt " << attempt;
  }
  EXPECT_TRUE(scene.Logged("failed to load (204 no fill); trying again in 3 s"));
  // No time passes between this and the check, so the reload has to come from the callback itself
  // and not from the three-second retry.
  ads.Fire(GetParam().displayFailed);
  EXPECT_EQ(ads.CountCalls(load), before + 3);
}

INSTANTIATE_TEST_SUITE_P(Units, Retries,
                         ::testing::Values(RetryCase{"Interstitial", &FakeAdPlatform::FailInterstitialLoad,
                                                     AdCallback::InterstitialDisplayFailed,
                                                     "LoadInterstitial"},
                                           RetryCase{"Rewarded", &FakeAdPlatform::FailRewardedLoad,
                                                     AdCallback::RewardedDisplayFailed, "LoadRewardedAd"}),
                         [](const auto& info) { return info.param.name; });

struct RequestCase {
  const char* name;
  // The request under test, held as a member pointer so that one test body serves all five kinds.
  void (AdvertisementManager::*request)();
  AdvertisementType type;
  EventKind reward;
};

class RewardedRequests : public ::testing::TestWithParam<RequestCase> {};

// Each request after another one: the reward is the latest request's.
TEST_P(RewardedRequests, TheVideoPaysTheRewardOfTheLatestRequest) {
  AdsScene scene;
  AdvertisementManager& videos = scene.videos();
  // The first request has to differ from the one under test, or a reward kept from it would go
  // unnoticed. Money serves for every kind except FreeMoney itself, which follows a tripling
  // request instead.
  const bool firstIsMoney = GetParam().type != AdvertisementType::FreeMoney;
  (videos.*(firstIsMoney ? &AdvertisementManager::ShowRewardedAdToGetMoney
                         : &AdvertisementManager::ShowRewardedAdToTrippleReward))();
  (videos.*GetParam().request)();
  EXPECT_EQ(videos.advertisementType, GetParam().type);
  // Both requests reach the platform, but only one video is played below, so exactly one reward
  // may be heard.
  EXPECT_EQ(scene.ads().CountCalls("ShowRewardedAd " + MaxManager::Instance->rewardedAdUnitId), 2);
  scene.ads().PlayRewarded();
  EXPECT_EQ(scene.heard(), (std::vector<EventKind>{GetParam().reward}));
  EXPECT_TRUE(scene.pacer().rewardedVideoWatched) << "no interstitial straight after";
}

INSTANTIATE_TEST_SUITE_P(
    Types, RewardedRequests,
    ::testing::Values(RequestCase{"TrippleReward", &AdvertisementManager::ShowRewardedAdToTrippleReward,
                                  AdvertisementType::TrippleReward, EventKind::REWARD_TRIPLED},
                      RequestCase{"RandomSkin", &AdvertisementManager::ShowRewardedAdToGetRandomSkin,
                                  AdvertisementType::RandomSkin, EventKind::GET_RANDOM_SKIN},
                      RequestCase{"FreeMoney", &AdvertisementManager::ShowRewardedAdToGetMoney,
                                  AdvertisementType::FreeMoney, EventKind::GET_FREE_MONEY},
                      RequestCase{
                          "TrippleRewardOnLoose", &AdvertisementManager::ShowRewardedAdToTrippleLooseReward,
                          AdvertisementType::TrippleRewardOnLoose, EventKind::REWARD_TRIPLED_ON_LOOSE},
                      RequestCase{"RewardSkin", &AdvertisementManager::ShowRewardedAdToGetRewardSkin,
                                  AdvertisementType::RewardSkin, EventKind::GET_REWARD_SKIN}),
    [](const auto& info) { return info.param.name; });

TEST(RewardedVideoTest, AClickedVideoReportsTheClickAgainAtTheCloseThenPaysAndCountsTheVideo) {
  AdsScene scene;
  const AnalyticsRecorder& analytics = scene.harness.Analytics();
  // Leaves out whatever was sent during start-up, so the indices below count from the request.
  const std::size_t from = analytics.events.size();
  scene.videos().ShowRewardedAdToTrippleLooseReward();
  // Here the reward arrives after the close, so the close report has to go out without waiting for
  // it.
  scene.ads().PlayRewarded({.clicked = true, .rewardBeforeClose = false});
  EXPECT_EQ(AdReports(analytics, from),
            (std::vector<std::string>{"video_ads_started rewarded x3_reward_on_loose start",
                                      "video_ads_watch rewarded x3_reward_on_loose clicked",
                                      "video_ads_watch rewarded x3_reward_on_loose clicked"}));
  const RewardRecorder& recorder = *FindObjectOfType<RewardRecorder>();
  ASSERT_EQ(recorder.heard, (std::vector<EventKind>{EventKind::REWARD_TRIPLED_ON_LOOSE}));
  // The reward comes after the three reports and before "videoTotal".
  std::vector<std::string> after;
  // The stored size is also the index of the first event sent after the reward. If `from` is 10,
  // the reports sit at 10 to 12, the stored size is 13, and the loop collects from 13 on.
  for (std::size_t i = recorder.analyticsSentBefore[0]; i < analytics.events.size(); ++i)
    after.push_back(analytics.events[i].service + " " + analytics.events[i].name);
  EXPECT_EQ(after, (std::vector<std::string>{"engine videoTotal", "social videoTotal"}));
  // Equal counts mean that every event between the request and the reward was one of the ad
  // reports: in the example above, 3 reports and 13 - 10 = 3 events.
  EXPECT_EQ(AdReports(analytics, from).size(), recorder.analyticsSentBefore[0] - from);
}

TEST(RewardedVideoTest, AnUnclickedVideoReportsWatchedAtItsClose) {
  AdsScene scene;
  const std::size_t from = scene.harness.Analytics().events.size();
  scene.videos().ShowRewardedAdToGetRandomSkin();
  scene.ads().PlayRewarded();
  EXPECT_EQ(AdReports(scene.harness.Analytics(), from),
            (std::vector<std::string>{"video_ads_started rewarded random_skin start",
                                      "video_ads_watch rewarded random_skin watched"}));
}

TEST(RewardedVideoTest, AVideoClosedBeforeItsRewardPaysNothing) {
  AdsScene scene;
  scene.videos().ShowRewardedAdToGetMoney();
  // The click shows that interacting with the video is not enough: without the platform's reward
  // callback nothing is announced or counted.
  scene.ads().PlayRewarded({.clicked = true, .rewarded = false});
  EXPECT_TRUE(scene.heard().empty());
  // An unpaid video must not hold back the next interstitial, as a paid one does.
  EXPECT_FALSE(scene.pacer().rewardedVideoWatched);
  EXPECT_EQ(Sent(scene.harness.Analytics(), "engine", "videoTotal"), 0);
  // One load from start-up and one from the close, so a video without a reward still makes room
  // for the next.
  EXPECT_EQ(scene.ads().CountCalls("LoadRewardedAd"), 2) << "the next one loads after the close";
}

struct PanelCase {
  const char* name;
  bool won;
  // What the video adds to the cash, on top of the round's own pay: tripling a win's 100 adds 200,
  // tripling a loss's 50 adds 100.
  int bonus;
};

class TriplingPanels : public ::testing::TestWithParam<PanelCase> {};

TEST_P(TriplingPanels, PayTheBonusOnlyForAVideoThatLoadedAndPlayedThrough) {
  AdsScene scene(5, false);
  // Answers the initialisation but not the loads, so the rewarded video has been requested and is
  // not there yet.
  scene.ads().CompleteInitialization();
  Win& win = *FindObjectOfType<Win>(true);
  Loose& lose = *FindObjectOfType<Loose>(true);
  const Ref<Button> triple = GetParam().won ? win.x3RewardButton : lose.x3RewardBtn;
  // No round has ended in this scene, so the test turns on the button and its panel itself.
  triple->gameObject().SetActive(true);
  (GetParam().won ? win.panel : lose.panel)->SetActive(true);
  // Read once the panel is on, so that anything paid by its appearing is not taken for the bonus.
  const int before = scene.cash();

  // No ad loaded: the request shows nothing, grants nothing, and the button stays.
  scene.harness.Click(*triple);
  scene.harness.Step();
  EXPECT_EQ(scene.cash(), before);
  EXPECT_TRUE(triple->gameObject().activeSelf());
  EXPECT_TRUE(scene.heard().empty());

  // Completes the load that was pending during the first click; the same button now leads to a
  // video.
  scene.ads().CompleteRewardedLoad();
  scene.harness.Click(*triple);
  scene.ads().PlayRewarded({.rewardBeforeClose = false});
  EXPECT_EQ(scene.cash(), before + GetParam().bonus);
  // The button goes away with the payment, so one result cannot be tripled twice.
  EXPECT_FALSE(triple->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Panels, TriplingPanels,
                         ::testing::Values(PanelCase{"Win", true, 200}, PanelCase{"Lose", false, 100}),
                         [](const auto& info) { return info.param.name; });

struct PacingCase {
  const char* name;
  // Stored as "SessionsCount" before the scene loads.
  int sessions;
  double sinceLast;        // seconds of play since the last interstitial; < 0: none yet this run
  bool rewardedVideo;      // one paid out before the request
  bool allowedAfterwards;  // AllowInterstitial called after it
  bool shown;
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, ARequestBecomesAnInterstitialOnlyPastTheFirstRoundsTheSpacingAndARewardedVideo) {
  const PacingCase& c = GetParam();
  AdsScene scene(c.sessions);
  InterstitialsManager& pacer = scene.pacer();
  // Lets the pacing timer leave zero, so that finding it at 0 after the request means it was
  // restarted.
  scene.harness.StepSeconds(0.5);
  if (c.sinceLast >= 0) {
    // The first interstitial starts the spacing and uses up the loaded ad. Completing the next
    // load at once makes sure that a refusal further down comes from the pacing and not from a
    // missing ad.
    pacer.ShowInterstitial("win");
    scene.ads().CompleteInterstitialLoad();
    scene.harness.StepSeconds(c.sinceLast);
  }
  if (c.rewardedVideo) {
    scene.videos().ShowRewardedAdToGetMoney();
    scene.ads().PlayRewarded();
  }
  // Comes after the video on purpose: it lifts the block that the paid video has set.
  if (c.allowedAfterwards) pacer.AllowInterstitial();
  // The spacing cases have already shown one interstitial, so the request is judged by the
  // differences and not by the totals.
  const int shownBefore = scene.ads().CountCalls("ShowInterstitial");
  const AnalyticsRecorder& analytics = scene.harness.Analytics();
  const int sentBefore = Sent(analytics, "engine", "ad_shown_interstitial");
  const std::size_t from = analytics.events.size();
  // A placement other than the earlier "win", so the checks can tell this request's report from
  // that one's.
  pacer.ShowInterstitial("loose");
  EXPECT_EQ(scene.ads().CountCalls("ShowInterstitial") - shownBefore, c.shown ? 1 : 0);
  EXPECT_EQ(Sent(analytics, "engine", "ad_shown_interstitial") - sentBefore, c.shown ? 1 : 0);
  EXPECT_EQ(AdReports(analytics, from),
            c.shown ? std::vector<std::string>{"video_ads_available interstitial loose success"}
                    : std::vector<std::string>{});
  // A refused request sends no report at all, and its placement and timer are not checked.
  if (c.shown) {
    EXPECT_EQ(pacer.placement, "loose");
    EXPECT_EQ(pacer.timer, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Pacing,
    ::testing::Values(PacingCase{"FirstRound", 1, -1, false, false, false},
                      PacingCase{"NoRoundYet", 0, -1, false, false, false},
                      PacingCase{"SecondRound", 2, -1, false, false, true},
                      PacingCase{"TwentySecondsAfterTheLast", 5, 20, false, false, false},
                      PacingCase{"ThirtyOneSecondsAfterTheLast", 5, 31, false, false, true},
                      PacingCase{"AfterARewardedVideo", 5, -1, true, false, false},
                      PacingCase{"AfterARewardedVideoAndAllowInterstitial", 5, -1, true, true, true}),
    [](const auto& info) { return info.param.name; });

TEST(PacingTest, ARequestWithNoAdLoadedStillCountsAndStartsALoad) {
  AdsScene scene(5, false);
  // The interstitial load is requested but stays unanswered, so the request below finds nothing to
  // show.
  scene.ads().CompleteInitialization();
  scene.harness.StepSeconds(0.5);
  const int loads = scene.ads().CountCalls("LoadInterstitial");
  scene.pacer().ShowInterstitial("win");
  EXPECT_EQ(scene.ads().CountCalls("ShowInterstitial"), 0);
  EXPECT_EQ(scene.ads().CountCalls("LoadInterstitial"), loads + 1);
  // The spacing restarts although nothing appeared, so the next request has to wait as if an ad
  // had been shown.
  EXPECT_EQ(scene.pacer().timer, 0);
  EXPECT_EQ(Sent(scene.harness.Analytics(), "engine", "ad_shown_interstitial"), 1);
  EXPECT_EQ(Sent(scene.harness.Analytics(), "social", "ad_shown_interstitial"), 1);
  // Read from the very first event: this is the only ad report of the run, so start-up sends none
  // of its own.
  EXPECT_EQ(AdReports(scene.harness.Analytics()),
            (std::vector<std::string>{"video_ads_available interstitial win not_available"}));
}

class ClosedInterstitial : public ::testing::TestWithParam<bool> {};

TEST_P(ClosedInterstitial, RestartsTheSpacingUnlessItWasClicked) {
  const bool clicked = GetParam();
  AdsScene scene;
  scene.harness.StepSeconds(0.5);
  scene.pacer().ShowInterstitial("win");
  ASSERT_EQ(scene.ads().CountCalls("ShowInterstitial"), 1);
  scene.ads().Fire(AdCallback::InterstitialDisplayed);
  if (clicked) scene.ads().Fire(AdCallback::InterstitialClicked);
  // Moves the timer well away from zero, so that a restart at the close (0) and none (about 4) are
  // easy to tell apart.
  scene.harness.StepSeconds(4);
  // Taken after the display and the click, so only what the close itself sends is compared.
  const std::size_t from = scene.harness.Analytics().events.size();
  scene.ads().Fire(AdCallback::InterstitialHidden);
  EXPECT_EQ(AdReports(scene.harness.Analytics(), from),
            clicked ? std::vector<std::string>{}
                    : std::vector<std::string>{"video_ads_watch interstitial win watched"});
  if (clicked) {
    EXPECT_GT(scene.pacer().timer, 3.9f) << "the request already restarted it";
  } else {
    EXPECT_EQ(scene.pacer().timer, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClosedInterstitial, ::testing::Bool());

TEST(BannerTest, TheFirstLoadReportsStartedAndAvailableAndEveryLaterOneAlsoWatched) {
  AdsScene scene;
  const AnalyticsRecorder& analytics = scene.harness.Analytics();
  // A failure comes first to show that it does not count as a load: the success after it is still
  // treated as the first.
  scene.ads().FailBannerLoad();
  EXPECT_EQ(AdReports(analytics),
            (std::vector<std::string>{"video_ads_available banner bottom not_available"}));
  std::size_t from = analytics.events.size();
  scene.ads().CompleteBannerLoad();
  EXPECT_EQ(AdReports(analytics, from),
            (std::vector<std::string>{"video_ads_started banner bottom start",
                                      "video_ads_available banner bottom success"}));
  EXPECT_TRUE(MaxManager::Instance->bannerLoaded);
  // Two more loads, to show that the extra report repeats and is not sent for the second load
  // only.
  for (int later = 0; later < 2; ++later) {
    from = analytics.events.size();
    scene.ads().CompleteBannerLoad();
    EXPECT_EQ(AdReports(analytics, from),
              (std::vector<std::string>{"video_ads_started banner bottom start",
                                        "video_ads_available banner bottom success",
                                        "video_ads_watch banner bottom watched"}));
  }
  from = analytics.events.size();
  scene.ads().Fire(AdCallback::BannerClicked);
  // Expanding and collapsing send no report: the click accounts for the single line expected
  // below.
  scene.ads().Fire(AdCallback::BannerExpanded);
  scene.ads().Fire(AdCallback::BannerCollapsed);
  EXPECT_EQ(AdReports(analytics, from), (std::vector<std::string>{"video_ads_watch banner bottom clicked"}));
}

class SessionCount : public ::testing::TestWithParam<int> {};

// A round end of the HUD with "GAME_SESSION" stored as before, as a run of the app finds it.
TEST_P(SessionCount, CountsRoundEndsAndBringsTheOfferAtTheThird) {
  const int stored = GetParam();
  hud_test::HudScene scene;
  // Has to come before the ADManager is added, which takes its count from the store; the check
  // below confirms that it did.
  scene.harness.Store().SetInt("GAME_SESSION", stored);
  scene.Engine().CreateGameObject("ADManager").AddComponent<ADManager>();
  EXPECT_EQ(ADManager::instance->gameSession, stored);
  scene.hud->OnDeath();
  // With 0 or 1 stored, this round end makes 1 or 2 and nothing else happens. With 2 stored it is
  // the third, so the offer is due and the count goes back to 0.
  const bool offer = stored == 2;
  EXPECT_EQ(scene.harness.Store().GetInt("GAME_SESSION"), offer ? 0 : stored + 1);
  // The buttons are locked at once, while the panel is still to come, so the player cannot leave
  // the result before the offer appears.
  EXPECT_EQ(scene.restartBtn->interactable, !offer);
  EXPECT_EQ(scene.continueBtn->interactable, !offer);
  // Brackets the one-second delay: the panel is still hidden at 0.9 s in every case and is up by
  // 1.1 s only when the offer is due.
  scene.harness.StepSeconds(0.9);
  EXPECT_FALSE(scene.adPanel->activeSelf());
  scene.harness.StepSeconds(0.2);
  EXPECT_EQ(scene.adPanel->activeSelf(), offer);
}

INSTANTIATE_TEST_SUITE_P(Stored, SessionCount, ::testing::Values(0, 1, 2));

}  // namespace ZUMBLY_TEST_UNIT
