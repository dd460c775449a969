// The rate prompt in the arenas that have it, every press a mouse click through SDL's own queue:
// on the third round it comes up over the start screen and takes every tap, its YES and LATER
// answer it, and the start screen works again once it is gone.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "support/sdl_events.h"
#include "ui/menu.h"
#include "ui/rate.h"
#include "ui/ui_manager.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

class RatePromptInArena : public testing_support::SdlDriven<::testing::TestWithParam<scenes::Arena>> {
 public:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->Store().SetInt("SessionsCount", 3);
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
  void ClickOn(const Button& button) {
    UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
    const Vector2 at = ui.ToTopDown(button.GetComponent<RectTransform>()->screenRect().center());
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    Frame();
  }
  // The start screen's start button, and whether the round has left the start screen.
  Button& StartButton() {
    if (Menu* menu = FindObjectOfType<Menu>()) return *menu->startButton;
    return *FindObjectOfType<UIManager>()->startBtn;
  }
  bool Started() {
    if (FindObjectOfType<Menu>()) return GameManager::Instance->State() != GameManager::GameState::Menu;
    return !FindObjectOfType<UIManager>()->startBtn->gameObject().activeSelf();
  }
};

TEST_P(RatePromptInArena, ComesUpOverTheStartScreenAndTakesItsTaps) {
  ASSERT_NE(FindObjectOfType<Rate>(), nullptr);
  Rate& rate = *FindObjectOfType<Rate>();
  ASSERT_TRUE(rate.askPanel->activeSelf());

  ClickOn(StartButton());
  EXPECT_FALSE(Started()) << "the prompt's backdrop takes the tap";
  EXPECT_TRUE(rate.askPanel->activeSelf());

  ClickOn(*rate.yesButton);
  EXPECT_FALSE(rate.askPanel->activeSelf());
  ASSERT_TRUE(rate.ratePanel->activeSelf());
  ClickOn(*rate.laterButton);
  EXPECT_FALSE(rate.ratePanel->activeSelf());
  EXPECT_EQ(harness->Store().GetInt("Rated", 0), 0);

  ClickOn(StartButton());
  EXPECT_TRUE(Started());
}

INSTANTIATE_TEST_SUITE_P(Arenas, RatePromptInArena,
                         ::testing::Values(scenes::Arena::Classic, scenes::Arena::Tiles,
                                           scenes::Arena::Hexagon),
                         [](const auto& info) { return std::string(scenes::ArenaName(info.param)); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
