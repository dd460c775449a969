// The win and lose panels as the classic round builds them: when they show, what they pay, the
// tripling video's reward and the reload of the round.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/audio/audio_source.h"
#include "content/game_sounds.h"
#include "platform/core/scene_api.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/testing/harness.h"
#include "scenes/classic_panels.h"
#include "ui/loose.h"
#include "ui/win.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using content::GameSounds;
using platform::testing::Harness;

namespace {

// The round's managers and both result panels on a screen canvas, registered as the round's
// scene, so that a reload shows as a second build.
struct PanelsScene {
  Harness harness;
  int builds = 0;

  // The builder captures `this`, so the object must stay at its address as long as the harness can
  // load scene 1.
  explicit PanelsScene(bool withCrown = false) {
    harness.RegisterScene(1, [this, withCrown](Engine& engine) {
      ++builds;
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      // The audio source sits on the manager's own object and is handed over here, so that the
      // click sounds have a source to play through.
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
      GameObject& managers = engine.CreateGameObject("GameManager");
      managers.AddComponent<GameManager>();
      managers.AddComponent<ProfileManager>();
      Transform& canvas = scenes::BuildScreenCanvas(engine).transform();
      Win& win = scenes::BuildWinPanel(engine, canvas);
      scenes::BuildLosePanel(engine, canvas);
      if (withCrown) {
        auto& crown = engine.CreateGameObject("Crown").AddComponent<Animator>();
        // The controller declares no transition out of Idle; `isWin` just has to exist so that the
        // test can read it back.
        crown.SetController(AnimatorControllerBuilder("crown").Trigger("isWin").State("Idle", 1).Build());
        // Without a crown the field stays unset, and the win has to pay and rank in the same way.
        win.crownAnim = crown;
      }
    });
    harness.LoadScene(1);
    // One step lets the new components start before a test raises an event.
    harness.Step();
  }

  // Found anew at each call, because a reload builds other panels; a reference taken before a
  // reload must not be used after it.
  Win& win() { return *harness.Engine().FindObjectOfType<Win>(); }
  Loose& lose() { return *harness.Engine().FindObjectOfType<Loose>(); }
  int cash() { return ProfileManager::instance->cash; }
  // Counts the plays of the click by clip name, so other sounds in the list do not matter.
  int Clicks() {
    const std::string& click = GameSounds::Of(harness.Engine()).click->name();
    const auto& played = harness.PlayedClips();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == click; }));
  }
};

TEST(ResultPanels, StayHiddenUntilTheRoundEnds) {
  PanelsScene scene;
  // Two seconds is longer than the lose panel's delay of one, so a panel that opened by itself
  // would be seen.
  scene.harness.StepSeconds(2);
  EXPECT_FALSE(scene.win().panel->activeSelf());
  EXPECT_FALSE(scene.lose().panel->activeSelf());
  EXPECT_EQ(scene.cash(), 0);
}

class WinPanel : public ::testing::TestWithParam<bool> {};

TEST_P(WinPanel, PaysAndRanksTheWinAndTheVideoTriplesIt) {
  const bool withCrown = GetParam();
  PanelsScene scene(withCrown);
  Win& win = scene.win();

  // Nothing is stepped between the event and the checks: the panel, the payment and the rank must
  // all be done when Trigger returns.
  EventManager::Trigger(EventKind::ON_WIN);
  EXPECT_TRUE(win.panel->activeSelf());
  EXPECT_EQ(scene.cash(), 100);
  EXPECT_EQ(scene.harness.Store().GetInt("PLAYER_CASH"), 100);
  EXPECT_EQ(GameManager::Instance->Rank(), 1);
  EXPECT_EQ(scene.harness.Store().GetInt("Rank"), 1);
  // The label shows the balance, not the reward. The two agree here because the balance began at
  // 0.
  EXPECT_EQ(win.moneyText->text, "100");
  if (withCrown) {
    EXPECT_TRUE(win.crownAnim->GetBool("isWin"));
  }

  ASSERT_TRUE(win.x3RewardButton->gameObject().activeInHierarchy());
  scene.harness.Click(*win.x3RewardButton);
  EXPECT_EQ(scene.Clicks(), 1);
  EXPECT_EQ(scene.cash(), 100) << "asking for the video pays nothing by itself";

  // The first 100 is already paid, so tripling adds the missing 200: 100 + 200 = 300.
  EventManager::Trigger(EventKind::REWARD_TRIPLED);
  EXPECT_EQ(scene.cash(), 300);
  EXPECT_EQ(win.moneyText->text, "300");
  EXPECT_FALSE(win.x3RewardButton->gameObject().activeSelf()) << "the player cannot ask twice";

  // The hidden button stops a second request, but the event itself is not blocked: another 200
  // makes 500, and the rank stays at 1.
  EventManager::Trigger(EventKind::REWARD_TRIPLED);
  EXPECT_EQ(scene.cash(), 500) << "each announcement credits once";
  EXPECT_EQ(GameManager::Instance->Rank(), 1);
}

INSTANTIATE_TEST_SUITE_P(Crown, WinPanel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithCrown" : "WithoutCrown"; });

TEST(ResultPanels, LosePanelShowsASecondAfterTheFallWithTheVideoOffer) {
  PanelsScene scene;
  Loose& lose = scene.lose();
  lose.x3RewardBtn->gameObject().SetActive(false);  // the offer comes back with every showing

  EventManager::Trigger(EventKind::ON_DIED);
  // The payment waits with the panel: at 0.9 s neither has happened, at 1.1 s both have.
  scene.harness.StepSeconds(0.9);
  EXPECT_FALSE(lose.panel->activeSelf());
  EXPECT_EQ(scene.cash(), 0);

  scene.harness.StepSeconds(0.2);
  EXPECT_TRUE(lose.panel->activeSelf());
  EXPECT_TRUE(lose.x3RewardBtn->gameObject().activeSelf());
  EXPECT_EQ(scene.cash(), 50);
  EXPECT_EQ(lose.moneyTxt->text, "50");
  EXPECT_EQ(GameManager::Instance->Rank(), 0) << "a loss earns no rank";

  scene.harness.Click(*lose.x3RewardBtn);
  EXPECT_EQ(scene.Clicks(), 1);
  // The loss has an event of its own. It adds twice the 50 already paid: 50 + 100 = 150.
  EventManager::Trigger(EventKind::REWARD_TRIPLED_ON_LOOSE);
  EXPECT_EQ(scene.cash(), 150);
  EXPECT_EQ(lose.moneyTxt->text, "150");
  EXPECT_FALSE(lose.x3RewardBtn->gameObject().activeSelf());
}

struct ContinueCase {
  const char* name;
  EventKind roundEnd;
  // A function rather than a button, because the panels do not exist when the cases are listed.
  // The lambdas capture nothing, so they convert to this pointer.
  Button& (*continueButton)(PanelsScene&);
};

class ResultContinue : public ::testing::TestWithParam<ContinueCase> {};

TEST_P(ResultContinue, ReloadsTheRoundASecondAfterThePress) {
  const ContinueCase& c = GetParam();
  PanelsScene scene;
  EventManager::Trigger(c.roundEnd);
  // Long enough for the lose panel to open; the win panel is already up, and the wait does no harm
  // there.
  scene.harness.StepSeconds(1.1);

  scene.harness.Click(c.continueButton(scene));
  EXPECT_EQ(scene.Clicks(), 1);
  // The second is counted from the press: still one build after 0.9 s, the second build by 1.1 s.
  scene.harness.StepSeconds(0.9);
  EXPECT_EQ(scene.builds, 1);
  scene.harness.StepSeconds(0.2);
  EXPECT_EQ(scene.builds, 2);
  EXPECT_FALSE(scene.win().panel->activeSelf()) << "the new round starts with both panels hidden";
  EXPECT_FALSE(scene.lose().panel->activeSelf());
  // The scene's builder adds a ProfileManager again, and the balance it reports must still be what
  // the first round paid.
  EXPECT_EQ(scene.cash(), c.roundEnd == EventKind::ON_WIN ? 100 : 50) << "the reward was kept";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ResultContinue,
    ::testing::Values(ContinueCase{"Win", EventKind::ON_WIN,
                                   [](PanelsScene& s) -> Button& { return *s.win().continueBtn; }},
                      ContinueCase{"Lose", EventKind::ON_DIED,
                                   [](PanelsScene& s) -> Button& { return *s.lose().continueBtn; }}),
    [](const auto& info) { return info.param.name; });

TEST(ResultPanels, CoinLabelsFollowEveryBalanceChange) {
  PanelsScene scene;
  EventManager::Trigger(EventKind::ON_WIN);
  EventManager::Trigger(EventKind::ON_DIED);  // falling off after the win shows the lose panel too
  scene.harness.StepSeconds(1.1);
  EXPECT_EQ(scene.cash(), 150);

  // The 150 is 100 for the win plus 50 for the loss. Taking 30 leaves 120, and both labels must
  // follow within the call, without a step.
  ProfileManager::instance->AddCash(-30);
  EXPECT_EQ(scene.win().moneyText->text, "120");
  EXPECT_EQ(scene.lose().moneyTxt->text, "120");
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
