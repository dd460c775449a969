// The desktop's house ads driven as a player meets them: loads after their delay, the overlay's
// countdown and close button, the reward only at the end, the round paused under it, every tap
// taken while it shows, forced failures, and the banner.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/services/house_ad_platform.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

// The tests drive the ad platform through a harness, stepping simulated time and tapping the
// screen, then judge it by the callbacks it raised and by the overlay, banner, time scale and
// music volume it left. The fixture builds the scene and subscribes before a test body runs, so
// callbacks from the first load onward land in one shared list in the order raised. A test usually
// loads a unit, steps past the load delay, shows it and then steps or taps through the countdown.
// The three ids differ so that readiness can be checked for each unit separately.
constexpr const char* kInterstitial = "1111111111111111";
constexpr const char* kRewarded = "2222222222222222";
constexpr const char* kBanner = "3333333333333333";

// A scene with one full-screen button under everything, the house platform, and a record of every
// callback it raises.
class HouseAds : public ::testing::Test {
 protected:
  Harness harness{HarnessOptions{.houseAds = true}};
  // Bound from the harness, so it must stay declared after it: members are initialised in
  // declaration order.
  HouseAdPlatform& ads = harness.HouseAds();
  std::vector<AdCallback> seen;
  int underTaps = 0;
  Ref<Button> under;
  // The round's music, playing under whatever shows.
  std::shared_ptr<AudioClip> music = std::make_shared<AudioClip>("music", std::vector<float>(44100, 0.1f));

  void SetUp() override {
    harness.RegisterScene(0, [this](Engine& engine) {
      GameObject& root = engine.CreateGameObject("Canvas");
      root.AddComponent<RectTransform>();
      root.AddComponent<Canvas>();
      GameObject& button = engine.CreateGameObject("Under");
      button.transform().SetParent(&root.transform(), false);
      // Stretched over the whole canvas, so a tap that nothing above it takes is counted in
      // underTaps.
      button.AddComponent<RectTransform>().Stretch();
      button.AddComponent<Image>();
      under = button.AddComponent<Button>();
      under->onClick.AddListener([this] { ++underTaps; });
      auto& source = engine.CreateGameObject("Music").AddComponent<AudioSource>();
      // The source gets a bare pointer; the fixture's shared_ptr keeps the clip alive, also when a
      // test loads the scene a second time.
      source.clip = music.get();
      // Looping keeps a voice on the device for MusicVolume to read, however long a test steps.
      source.loop = true;
      source.playOnAwake = true;
    });
    harness.LoadScene(0);
    // Relies on the AdCallback values running from 0 without gaps and BannerClicked being the
    // last; a value added after it would go unrecorded.
    for (int c = 0; c <= static_cast<int>(AdCallback::BannerClicked); ++c) {
      ads.Subscribe(static_cast<AdCallback>(c),
                    [this, c](const AdEvent&) { seen.push_back(static_cast<AdCallback>(c)); });
    }
  }

  // The volume the audio device was last given for the music.
  float MusicVolume() {
    // The reference cast throws if the harness runs on another kind of device. The first voice is
    // the music because the scene has one source; -1 means no voice at all, which keeps it apart
    // from a volume of 0.
    auto& device = dynamic_cast<NullAudioDevice&>(harness.Engine().GetOrAddSystem<AudioSystem>().device());
    return device.voices().empty() ? -1 : device.voices().begin()->second;
  }
  int Count(AdCallback callback) const {
    return static_cast<int>(std::count(seen.begin(), seen.end(), callback));
  }
  // Taps the button's rectangle instead of invoking onClick, so a button that is hidden or covered
  // does not react.
  void TapCentreOf(const Button& button) { harness.Tap(*button.GetComponent<RectTransform>()); }
  // Leaves both loaded callbacks at the front of seen, which tests comparing the list must skip.
  // The extra 0.05 s carries the stepping past the delay itself.
  void LoadBoth() {
    ads.LoadInterstitial(kInterstitial);
    ads.LoadRewardedAd(kRewarded);
    harness.StepSeconds(ads.settings().loadSeconds + 0.05);
  }
};

TEST_F(HouseAds, ALoadCompletesAfterItsDelayAndOnlyForItsUnit) {
  ads.LoadRewardedAd(kRewarded);
  harness.StepSeconds(0.5);
  EXPECT_FALSE(ads.IsRewardedAdReady(kRewarded));
  EXPECT_EQ(Count(AdCallback::RewardedLoaded), 0);
  // 0.5 + 0.6 = 1.1 s in all, just past the load delay.
  harness.StepSeconds(0.6);
  EXPECT_TRUE(ads.IsRewardedAdReady(kRewarded));
  EXPECT_FALSE(ads.IsRewardedAdReady(kInterstitial));
  EXPECT_FALSE(ads.IsInterstitialReady(kInterstitial));
  EXPECT_EQ(Count(AdCallback::RewardedLoaded), 1);
  ads.LoadRewardedAd(kRewarded);
  // Longer than the 1.1 s the first load was given, so a second load would have reported by now.
  harness.StepSeconds(1.5);
  EXPECT_EQ(Count(AdCallback::RewardedLoaded), 1) << "a loaded unit is not loaded again";
}

TEST_F(HouseAds, ARewardedVideoPaysOnlyWhenItsCountdownRanOutAndItsCloseButtonAppearsThen) {
  LoadBoth();
  // Not the default of 1, so restoring the scale found can be told from resetting it to 1.
  harness.Engine().timeState().timeScale = 0.5;
  ads.ShowRewardedAd(kRewarded);
  HouseAdOverlay* overlay = ads.overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(Count(AdCallback::RewardedDisplayed), 1);
  EXPECT_FALSE(ads.IsRewardedAdReady(kRewarded)) << "a shown ad is used up";
  EXPECT_EQ(harness.Engine().timeState().timeScale, 0) << "the round stands still";
  // MusicVolume reads what the device was last given, so a frame has to pass before the ducking
  // shows.
  harness.Step();
  EXPECT_FLOAT_EQ(MusicVolume(), ads.settings().duckedVolume) << "and goes quiet";
  EXPECT_EQ(overlay->countdownText->text, "Reward in 5");
  EXPECT_FALSE(overlay->closeButton->gameObject().activeSelf());

  // Taps before the end: the close button's spot and the scene beneath take nothing; the
  // promotion reports a click and opens nothing.
  TapCentreOf(*overlay->closeButton);
  harness.Tap(540, 100);  // below the promotion, over the scene's button
  TapCentreOf(*overlay->clickArea);
  EXPECT_EQ(underTaps, 0);
  EXPECT_EQ(Count(AdCallback::RewardedHidden), 0);
  EXPECT_EQ(Count(AdCallback::RewardedClicked), 1);

  harness.StepSeconds(4.9);  // real time: the countdown runs while the game's time stands still
  // At most 0.1 s is left and the text still says 1, so the remaining seconds are rounded up.
  EXPECT_EQ(overlay->countdownText->text, "Reward in 1");
  EXPECT_EQ(Count(AdCallback::RewardedReceivedReward), 0);
  EXPECT_FALSE(overlay->closeButton->gameObject().activeSelf());
  harness.StepSeconds(0.2);
  EXPECT_EQ(Count(AdCallback::RewardedReceivedReward), 1);
  EXPECT_TRUE(overlay->closeButton->gameObject().activeSelf());
  harness.StepSeconds(2);
  EXPECT_EQ(Count(AdCallback::RewardedReceivedReward), 1) << "paid once";

  TapCentreOf(*overlay->closeButton);
  harness.Step();
  EXPECT_EQ(Count(AdCallback::RewardedHidden), 1);
  EXPECT_EQ(ads.overlay(), nullptr);
  EXPECT_EQ(harness.Engine().timeState().timeScale, 0.5) << "the scale it found comes back";
  EXPECT_FLOAT_EQ(MusicVolume(), 1);
  harness.Tap(540, 300);
  EXPECT_EQ(underTaps, 1) << "the scene takes taps again";
}

TEST_F(HouseAds, SkippingARewardedVideoEarlyClosesItAndPaysNothing) {
  LoadBoth();
  ads.ShowRewardedAd(kRewarded);
  ASSERT_NE(ads.overlay(), nullptr);
  harness.StepSeconds(2);
  TapCentreOf(*ads.overlay()->skipButton);
  // 2 + 5 = 7 s passes the end of the five-second countdown, so a reward paid late by a skipped
  // video would be caught.
  harness.StepSeconds(5);
  EXPECT_EQ(ads.overlay(), nullptr);
  EXPECT_EQ(Count(AdCallback::RewardedHidden), 1);
  EXPECT_EQ(Count(AdCallback::RewardedReceivedReward), 0);
  EXPECT_EQ(harness.Engine().timeState().timeScale, 1);
}

TEST_F(HouseAds, AnInterstitialCountsDownItsShorterTimeHasNoSkipAndPaysNothing) {
  LoadBoth();
  ads.ShowInterstitial(kInterstitial);
  HouseAdOverlay* overlay = ads.overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->skipButton);
  EXPECT_EQ(overlay->countdownText->text, "3");
  harness.StepSeconds(2.9);
  EXPECT_FALSE(overlay->closeButton->gameObject().activeSelf());
  // 2.9 + 0.2 = 3.1 s, just over the three-second countdown.
  harness.StepSeconds(0.2);
  ASSERT_TRUE(overlay->closeButton->gameObject().activeSelf());
  TapCentreOf(*overlay->clickArea);
  TapCentreOf(*overlay->closeButton);
  // Skips the two loaded callbacks from LoadBoth. Comparing the whole remainder checks the order
  // and also rules out a reward or a repeated callback.
  EXPECT_EQ((std::vector<AdCallback>(seen.begin() + 2, seen.end())),
            (std::vector<AdCallback>{AdCallback::InterstitialDisplayed, AdCallback::InterstitialClicked,
                                     AdCallback::InterstitialHidden}));
}

TEST_F(HouseAds, TheOverlayOutlivesASceneLoad) {
  LoadBoth();
  ads.ShowInterstitial(kInterstitial);
  harness.Engine().LoadScene(0);
  harness.Step();
  ASSERT_NE(ads.overlay(), nullptr);
  // Longer than the whole countdown, so the close button is due even if no time had been counted
  // before the reload.
  harness.StepSeconds(3.1);
  TapCentreOf(*ads.overlay()->closeButton);
  EXPECT_EQ(Count(AdCallback::InterstitialHidden), 1);
}

struct FailureCase {
  const char* name;
  bool failLoads;
  bool failDisplays;
  // The complete list in order, so an unexpected extra callback fails the case too.
  std::vector<AdCallback> expected;
};

// HouseAds already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HouseAdFailures : public HouseAds, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HouseAdFailures, AreRaisedAndShowNothing) {
  ads.settings().failLoads = GetParam().failLoads;
  ads.settings().failDisplays = GetParam().failDisplays;
  ads.LoadRewardedAd(kRewarded);
  harness.StepSeconds(1.1);
  ads.ShowRewardedAd(kRewarded);
  // No frame is stepped after the show, so a display failure has to be raised within the
  // ShowRewardedAd call.
  EXPECT_EQ(seen, GetParam().expected);
  EXPECT_EQ(ads.overlay(), nullptr);
  EXPECT_EQ(harness.Engine().timeState().timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HouseAdFailures,
    ::testing::Values(
        // A show without a loaded ad does nothing at all.
        FailureCase{"Loads", true, false, {AdCallback::RewardedLoadFailed}},
        FailureCase{
            "Displays", false, true, {AdCallback::RewardedLoaded, AdCallback::RewardedDisplayFailed}}),
    [](const auto& info) { return info.param.name; });

TEST_F(HouseAds, TheBannerShowsItsStripOnceLoadedTakesTapsAndRefreshes) {
  ads.CreateBannerAtBottomCenter(kBanner);
  ads.SetBannerBackgroundColor(kBanner, Color::white());
  // A single known promotion makes the strip's text predictable: title and line joined by a spaced
  // dash.
  ads.SetHousePromotions({{.title = "CROWN CHASE", .line = "Hold the crown"}});
  // Asked for before the load is done; the request is remembered, and the strip appears later
  // without a second call.
  ads.ShowBanner(kBanner);
  EXPECT_EQ(ads.banner(), nullptr) << "nothing to show before it loads";
  harness.StepSeconds(1.1);
  ASSERT_NE(ads.banner(), nullptr);
  EXPECT_EQ(Count(AdCallback::BannerLoaded), 1);
  EXPECT_EQ(ads.bannerText()->text, "CROWN CHASE  -  Hold the crown");
  // Heights count from the bottom edge: half the banner's height is inside the strip, and 40 above
  // its top reaches the scene's button.
  harness.Tap(540, HouseAdPlatform::kBannerHeight / 2);
  harness.Tap(540, HouseAdPlatform::kBannerHeight + 40);
  EXPECT_EQ(Count(AdCallback::BannerClicked), 1);
  EXPECT_EQ(underTaps, 1) << "the banner covers only its strip";
  harness.StepSeconds(ads.settings().bannerRefreshSeconds);
  EXPECT_EQ(Count(AdCallback::BannerLoaded), 2);
}

}  // namespace ZUMBLY_TEST_UNIT
