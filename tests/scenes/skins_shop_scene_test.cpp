// The grid skin shop in the classic and tiles arenas as a player meets it, every press a mouse
// click or a key through SDL's own queue: the menu's skins button opens it over the menu, the
// arrows page to the second six, a skin is bought and worn, a won skin is shown and put on with
// Nice, Escape closes it, and the menu's new-skin badge follows the balance left.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "core/characters_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "scenes/skins_shop.h"
#include "support/sdl_events.h"
#include "ui/menu.h"
#include "ui/skins_panel.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

class SkinsShopInArena : public testing_support::SdlDriven<::testing::TestWithParam<scenes::Arena>> {
 public:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->Store().SetInt("PLAYER_CASH", 1000);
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
  void PressEscape() {
    for (const bool down : {true, false}) Push(testing_support::KeyEvent(SDL_SCANCODE_ESCAPE, down));
    Frame();
  }
};

TEST_P(SkinsShopInArena, BuyWearAndWinSkinsFromTheMenusSkinsButton) {
  Menu& menu = *FindObjectOfType<Menu>();
  ASSERT_TRUE(SkinsPanel::Instance);
  SkinsPanel& shop = *SkinsPanel::Instance;
  EXPECT_TRUE(menu.newSkinBadge->activeSelf()) << "1000 coins buy a skin";

  ClickOn(*menu.skinsButton);
  ASSERT_TRUE(shop.panel->activeSelf());
  ASSERT_EQ(shop.skinItems.size(), shop.skins.size());
  // Escape closes the shop and nothing else.
  PressEscape();
  EXPECT_FALSE(shop.panel->activeSelf());
  EXPECT_TRUE(menu.startButton->gameObject().activeInHierarchy());

  ClickOn(*menu.skinsButton);
  ASSERT_TRUE(shop.panel->activeSelf());
  // The shop covers the menu: a click where the start button lies starts nothing.
  ClickOn(*menu.startButton);
  EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Menu);

  // The zombie (the twelfth skin, 750 coins) is on the second page.
  scenes::ShopPages* pager = FindObjectOfType<scenes::ShopPages>();
  ASSERT_NE(pager, nullptr);
  SkinItem& zombie = *shop.skinItems.at(11);
  EXPECT_FALSE(zombie.gameObject().activeInHierarchy());
  // The first page has no page before it.
  ClickOn(*pager->previousButton);
  EXPECT_TRUE(shop.skinItems.at(0)->gameObject().activeInHierarchy());
  ClickOn(*pager->nextButton);
  ASSERT_TRUE(zombie.gameObject().activeInHierarchy());
  EXPECT_FALSE(shop.skinItems.at(0)->gameObject().activeInHierarchy());
  const int price = std::stoi(zombie.costText->text);
  ClickOn(*zombie.buyButton);
  EXPECT_EQ(ProfileManager::instance->cash, 1000 - price);
  EXPECT_EQ(menu.moneyText->text, std::to_string(1000 - price));
  EXPECT_EQ(harness->Store().GetInt("Skin11Bought"), 1);
  EXPECT_EQ(harness->Store().GetString("currentSkinName"), shop.skins[11].meshName);
  EXPECT_FALSE(shop.panel->activeSelf()) << "a purchase closes the shop";
  EXPECT_FALSE(menu.newSkinBadge->activeSelf()) << "the balance left buys no skin";

  // Too dear now: the flash, and nothing else changes.
  ClickOn(*menu.skinsButton);
  EXPECT_TRUE(zombie.wornMark->activeSelf());
  SkinItem& royal = *shop.skinItems.at(15);
  // The shop opens again on the page it was left at.
  ClickOn(*pager->nextButton);
  ASSERT_TRUE(royal.gameObject().activeInHierarchy());
  ClickOn(*royal.buyButton);
  EXPECT_TRUE(shop.notEnoughCashImg->gameObject().activeSelf());
  EXPECT_EQ(ProfileManager::instance->cash, 1000 - price);
  EXPECT_EQ(harness->Store().GetInt("Skin15Bought"), 0);
  EXPECT_TRUE(shop.panel->activeSelf());

  // A won skin: shown over the shop, worn with Nice, and the shop stays open.
  EventManager::Trigger(EventKind::GET_RANDOM_SKIN);
  Frame();
  ASSERT_TRUE(shop.randomSkinPanel->activeSelf());
  ASSERT_NE(shop.randomSkin, nullptr);
  const std::string won = shop.randomSkin->meshName;
  EXPECT_NE(won, shop.skins[11].meshName);
  ClickOn(*shop.niceButton);
  EXPECT_FALSE(shop.randomSkinPanel->activeSelf());
  EXPECT_TRUE(shop.panel->activeSelf());
  EXPECT_EQ(harness->Store().GetString("currentSkinName"), won);

  // Back to the zombie from its wear button, a page back.
  ClickOn(*pager->previousButton);
  ASSERT_TRUE(zombie.gameObject().activeInHierarchy());
  ASSERT_TRUE(zombie.useButton->gameObject().activeInHierarchy());
  ClickOn(*zombie.useButton);
  EXPECT_EQ(harness->Store().GetString("currentSkinName"), shop.skins[11].meshName);
  EXPECT_FALSE(shop.panel->activeSelf());
  EXPECT_EQ(ProfileManager::instance->cash, 1000 - price);
}

INSTANTIATE_TEST_SUITE_P(Arenas, SkinsShopInArena,
                         ::testing::Values(scenes::Arena::Classic, scenes::Arena::Tiles),
                         [](const auto& info) {
                           return std::string(info.param == scenes::Arena::Classic ? "Classic" : "Tiles");
                         });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
