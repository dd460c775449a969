// The rate prompt: when it asks, what each answer stores, opens, plays and reports, and the
// prompt coming back or not at the next scene start. Answers are taps on the panels' real buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/game_sounds.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/services/analytics.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "scenes/arenas.h"
#include "scenes/rate_prompt.h"
#include "ui/rate.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// EachAnswer expects this exact address in the opened URLs, and only for the "rate now" answer.
constexpr const char* kStorePage = "market://details?id=com.zumbly.game";

// The prompt over the persistent services (sound, analytics) and a round's GameManager; with
// `withGameManager` false, as a scene that has none.
struct RateScene {
  Harness harness;

  // Both settings go into the store before the scene is loaded, so the prompt finds them at its
  // first start. A `rated` of 0 writes no key at all, and rated() then reads its default of 0.
  explicit RateScene(int sessionsCount, int rated = 0, bool withGameManager = true) {
    harness.Store().SetInt("SessionsCount", sessionsCount);
    if (rated) harness.Store().SetInt("Rated", rated);
    // The builder runs again at each load of scene 1, so a later Start() gives a new prompt over
    // the same store.
    harness.RegisterScene(1, [withGameManager](Engine& engine) {
      scenes::BuildPersistentServices(engine);
      if (withGameManager) engine.CreateGameObject("GameManager").AddComponent<GameManager>();
      scenes::BuildRatePrompt(engine);
    });
    Start();
  }

  // A scene start, and the look 0.1 s later; what the services reported at the start is cleared.
  void Start() {
    harness.LoadScene(1);
    // A step of 0.2 s carries the scene past the look at 0.1 s, so asking() is settled when
    // Start() returns.
    harness.StepSeconds(0.2);
    harness.Analytics().Clear();
  }
  // "service:name" of every event reported since the start.
  std::vector<std::string> Reports() {
    // The order of recording is kept, because the tests compare the whole list and not just its
    // contents.
    std::vector<std::string> reports;
    for (const RecordedAnalyticsEvent& e : harness.Analytics().events)
      reports.push_back(e.service + ":" + e.name);
    return reports;
  }

  // Looked up at each call, since a scene load replaces the component. It needs a loaded scene
  // that holds a Rate.
  Rate& rate() { return *harness.Engine().FindObjectOfType<Rate>(); }
  bool asking() { return rate().askPanel->activeSelf(); }
  bool offering() { return rate().ratePanel->activeSelf(); }
  int rated() { return harness.Store().GetInt("Rated", 0); }
  // The tap goes to the button's place on screen, so its panel has to be showing. The step after
  // it lets the answer take effect before the checks.
  void Tap(const Ref<Button>& button) {
    harness.Tap(*button->GetComponent<RectTransform>());
    harness.Step();
  }
  int Clicks() {
    const std::string& click = content::GameSounds::Of(harness.Engine()).click->name();
    const auto& played = harness.PlayedClips();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == click; }));
  }
};

TEST(RatePrompt, AsksShortlyAfterTheStartOnEveryThirdRoundUntilRated) {
  struct Case {
    int sessions;
    int rated;
    bool withGameManager;
    bool asks;
  };
  // Zero is a multiple of 3 and still does not ask. Without a GameManager the stored count
  // decides: 6 asks, 4 does not.
  const Case cases[] = {
      {0, 0, true, false}, {3, 0, true, true},  {6, 0, true, true},   {4, 0, true, false},
      {3, 1, true, false}, {6, 0, false, true}, {4, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "SessionsCount " << c.sessions << ", Rated " << c.rated
                                      << (c.withGameManager ? "" : ", no GameManager"));
    RateScene scene(c.sessions, c.rated, c.withGameManager);
    EXPECT_EQ(scene.asking(), c.asks);
    EXPECT_FALSE(scene.offering());
    // The look happens once: a counter reaching a multiple of 3 later in the scene does not ask.
    if (!c.asks && c.withGameManager && c.rated == 0) {
      GameManager::Instance->sessionsCount = 9;
      scene.harness.StepSeconds(1);
      EXPECT_FALSE(scene.asking());
    }
  }
}

TEST(RatePrompt, NotBeforeATenthOfASecond) {
  RateScene scene(3);
  // The constructor has already let one prompt ask, so a fresh load restarts the wait. The look is
  // still ahead at 0.05 s and past at 0.15 s.
  scene.harness.LoadScene(1);
  scene.harness.StepSeconds(0.05);
  EXPECT_FALSE(scene.asking());
  scene.harness.StepSeconds(0.1);
  EXPECT_TRUE(scene.asking());
}

TEST(RatePrompt, EachAnswer) {
  struct Case {
    const char* name;
    int sessions;
    bool yesFirst;              // through the ask panel's YES to the rate panel
    // A pointer to member lets the table name a button before any scene exists; it is applied to
    // the live Rate at the tap.
    Ref<Button> Rate::*answer;  // the last button tapped
    int rated;
    // The total over all taps of the case, the YES included: "rate now" reaches 2, "never" and
    // "later" stay at 1.
    int clicks;
    bool openedStore;
    std::vector<std::string> reports;
    const char* result;  // "rate_result" of "rate_us"
    bool asksAtNextStart;
  };
  const std::vector<std::string> yes = {"engine:AskRatePressed_YES", "social:AskRatePressed_YES"};
  // Both lists are taken by value, so `yes` stays unchanged for the three cases that start from
  // it.
  auto after = [](std::vector<std::string> first, std::vector<std::string> then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  const Case cases[] = {
      {"no", 21, false, &Rate::noButton, 0, 1, false,
       after({}, {"engine:AskRatePressed_NO", "social:AskRatePressed_NO", "parameterised:rate_us"}),
       "don't like", true},
      {"rate now", 3, true, &Rate::rateButton, 1, 2, true,
       after(yes, {"engine:RateYesPressed", "social:RateYesPressed", "parameterised:rate_us"}), "rated",
       false},
      {"never", 3, true, &Rate::neverButton, 1, 1, false,
       after(yes, {"engine:RateNeverPressed", "social:RateNeverPressed", "parameterised:rate_us"}), "never",
       false},
      {"later", 6, true, &Rate::laterButton, 0, 1, false,
       after(yes, {"engine:RateLaterPressed", "social:RateLaterPressed", "parameterised:rate_us"}), "later",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RateScene scene(c.sessions);
    ASSERT_TRUE(scene.asking());
    if (c.yesFirst) {
      // YES swaps the panels and stores nothing yet; Rated waits for the second answer.
      scene.Tap(scene.rate().yesButton);
      EXPECT_FALSE(scene.asking());
      EXPECT_TRUE(scene.offering());
      EXPECT_EQ(scene.rated(), 0);
    }
    scene.Tap(scene.rate().*c.answer);
    EXPECT_FALSE(scene.asking());
    EXPECT_FALSE(scene.offering());
    EXPECT_EQ(scene.rated(), c.rated);
    EXPECT_EQ(scene.Clicks(), c.clicks);
    const std::vector<std::string> expectedUrls =
        c.openedStore ? std::vector<std::string>{kStorePage} : std::vector<std::string>{};
    EXPECT_EQ(scene.harness.App().openedUrls(), expectedUrls);
    EXPECT_EQ(scene.Reports(), c.reports);
    // The parameterised event ends each expected list, so the last one recorded carries the
    // parameters.
    const RecordedAnalyticsEvent& report = scene.harness.Analytics().events.back();
    // The suffix is the same for all counts: 21 gives "21th session" and 3 gives "3th session".
    const AnalyticsParams expectedParams = {{"show_reason", std::to_string(c.sessions) + "th session"},
                                            {"rate_result", std::string(c.result)}};
    EXPECT_EQ(report.params, expectedParams);

    // The session count still qualifies, so Rated decides: 0 after "no" and "later" asks again, 1
    // after "rate now" and "never" does not.
    scene.Start();
    EXPECT_EQ(scene.asking(), c.asksAtNextStart);
  }
}

TEST(RatePrompt, ADisabledPromptHearsNoTaps) {
  RateScene scene(3);
  // Disabled while the ask panel is already showing, so the tap does land on a visible YES button.
  scene.rate().SetEnabled(false);
  scene.Tap(scene.rate().yesButton);
  EXPECT_TRUE(scene.asking());
  EXPECT_FALSE(scene.offering());
  EXPECT_EQ(scene.Clicks(), 0);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
