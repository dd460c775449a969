// The daily reward calendar in both arenas as a player meets it, every press a mouse click through
// SDL's own queue: the menu's or the HUD's daily button opens it over the screen, the first day's
// coins are claimed into the balance shown, Escape or its X closes it, and closing it after the
// claim clears the menu's badge.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "support/sdl_events.h"
#include "ui/daily_rewards.h"
#include "ui/menu.h"
#include "ui/ui_manager.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

class DailyRewardsInArena : public testing_support::SdlDriven<::testing::TestWithParam<scenes::Arena>> {
 public:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    scenes::RegisterArena(harness->Engine(), GetParam());
    harness->LoadScene(scenes::kBootScene);
    harness->StepSeconds(scenes::kBootSeconds + 1.1);
    ASSERT_EQ(harness->Engine().activeSceneIndex(), scenes::kArenaScene);
    AttachInput();
  }

  void Frame() {
    devices->PumpEvents();
    harness->Step();
  }
  void ClickOn(const RectTransform& target) {
    UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
    const Vector2 at = ui.ToTopDown(target.screenRect().center());
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    Frame();
  }
  void ClickOn(const Button& button) { ClickOn(*button.GetComponent<RectTransform>()); }

  // The screen's own daily button, and the coin balance it shows.
  Button& DailyButton() {
    if (GetParam() == scenes::Arena::Hexagon) return *UIManager::instance->dailyRewardButton;
    return *FindObjectOfType<Menu>()->dailyRewardButton;
  }
  const Button& StartButton() {
    if (GetParam() == scenes::Arena::Hexagon) return *UIManager::instance->startBtn;
    return *FindObjectOfType<Menu>()->startButton;
  }
  std::string CoinsShown() {
    if (GetParam() == scenes::Arena::Hexagon) return UIManager::instance->cashText->text;
    return FindObjectOfType<Menu>()->moneyText->text;
  }
};

TEST_P(DailyRewardsInArena, FirstDaysCoinsAreClaimedFromTheScreensOwnButton) {
  ASSERT_TRUE(DailyRewards::instance);
  DailyRewards& calendar = *DailyRewards::instance;
  Menu* menu = FindObjectOfType<Menu>();
  if (menu) {
    EXPECT_TRUE(menu->dailyRewardWarningBadge->activeSelf());
  }
  EXPECT_EQ(CoinsShown(), "0");

  // Escape closes the calendar and nothing else.
  ClickOn(DailyButton());
  ASSERT_TRUE(calendar.panel->activeSelf());
  for (const bool down : {true, false}) Push(testing_support::KeyEvent(SDL_SCANCODE_ESCAPE, down));
  Frame();
  EXPECT_FALSE(calendar.panel->activeSelf());
  EXPECT_TRUE(StartButton().gameObject().activeInHierarchy());

  ClickOn(DailyButton());
  ASSERT_TRUE(calendar.panel->activeSelf());
  // The calendar covers the screen: a click where the start button lies starts nothing.
  ClickOn(StartButton());
  EXPECT_TRUE(calendar.panel->activeSelf());
  EXPECT_TRUE(StartButton().gameObject().activeInHierarchy());
  if (GameManager::Instance) {
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Menu);
  }

  ClickOn(*calendar.claimButton);
  EXPECT_EQ(ProfileManager::instance->cash, 100);
  EXPECT_EQ(CoinsShown(), "100");
  EXPECT_EQ(calendar.amountText->text, "REWARD");
  ClickOn(*calendar.claimButton);
  EXPECT_EQ(ProfileManager::instance->cash, 100);

  ClickOn(*calendar.closeButton);
  EXPECT_FALSE(calendar.panel->activeSelf());
  if (menu) {
    EXPECT_FALSE(menu->dailyRewardWarningBadge->activeSelf());
  }
  EXPECT_EQ(harness->Store().GetInt("DailyReward"), 1);
}

INSTANTIATE_TEST_SUITE_P(Arenas, DailyRewardsInArena,
                         ::testing::Values(scenes::Arena::Classic, scenes::Arena::Hexagon,
                                           scenes::Arena::Tiles),
                         [](const auto& info) {
                           switch (info.param) {
                             case scenes::Arena::Classic:
                               return std::string("Classic");
                             case scenes::Arena::Hexagon:
                               return std::string("Hexagon");
                             default:
                               return std::string("Tiles");
                           }
                         });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
