// The carousel shop, the daily skin days and the session-ad skin offer in the arenas as they are
// built: the HUD's skins button opens the shop and every press after it is a mouse click through
// SDL's own queue; a skin day of the daily rewards gives a new skin of its rarity in the hexagon
// arena (presented in the shop) and in the classic arena (stored, with no shop to show it); the
// offer gives its skin once the video has been watched.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "characters/mesh_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "support/sdl_events.h"
#include "ui/daily_rewards.h"
#include "ui/skin.h"
#include "ui/skins_item_horizontal.h"
#include "ui/skins_panel_horizontal.h"
#include "ui/ui_manager.h"
#include "ui/watch_ad_reward.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Counts owned skins straight from the store rather than from a panel, so the tests check what was
// saved and it also works in an arena without a shop. A skin counts only when its key holds
// exactly 1.
int OwnedCount(SettingsStore& store, int total) {
  int owned = 0;
  for (int i = 0; i < total; ++i) owned += store.GetInt(SkinBoughtKey(i)) == 1 ? 1 : 0;
  return owned;
}

// Returns the mesh held by the player's renderer. Comparing it with an entry of MeshManager
// compares shared pointers, so equality means the very same mesh object and not one that looks
// alike. The lookups are dereferenced unchecked, so an arena with a tagged player must be loaded
// first.
const std::shared_ptr<Mesh>& WornMesh() {
  return FindWithTag("Player")->GetComponentInChildren<SkinnedMeshRenderer>(true)->sharedMesh();
}

// Boots through to the arena, running 1.1 seconds past the boot delay. Callers write their store
// values before this call, so the scene starts with them in place. The ASSERT needs a void
// function, and a failure returns from this helper only, not from the calling test.
void LoadArena(Harness& harness, scenes::Arena arena) {
  scenes::RegisterArena(harness.Engine(), arena);
  harness.LoadScene(scenes::kBootScene);
  harness.StepSeconds(scenes::kBootSeconds + 1.1);
  ASSERT_EQ(harness.Engine().activeSceneIndex(), scenes::kArenaScene);
}

class CarouselInHexagonArena : public testing_support::SdlDriven<> {
 public:
  void SetUp() override {
    StartSdl();
    // A skip raised inside StartSdl returns from that function alone, so SetUp has to check for it
    // and stop before building a harness.
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    // Exactly the price of one draw: the first draw leaves 0 coins and the second is refused.
    harness->Store().SetInt("PLAYER_CASH", 500);
    // One skin owned from the start gives the test a known item to tap later, and an index that
    // the draw must avoid.
    harness->Store().SetInt(SkinBoughtKey(1), 1);
    LoadArena(*harness, scenes::Arena::Hexagon);
    AttachInput();
  }
  // Clicks the middle of the target. The UI's rectangle is converted to top-down coordinates for
  // the mouse events, press and release are queued in that order, the pump hands both to the input
  // devices, and a single step lets the UI react. Both events therefore fall within one frame.
  void ClickOn(const RectTransform& target) {
    UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
    const Vector2 at = ui.ToTopDown(target.screenRect().center());
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    devices->PumpEvents();
    harness->Step();
  }
  // Shorthand for buttons and shop items; the widget's object must carry a RectTransform.
  void ClickOn(const Component& widget) { ClickOn(*widget.GetComponent<RectTransform>()); }
};

TEST_F(CarouselInHexagonArena, SkinsButtonOpensTheShopWhereCoinsDrawASkinAndTapsWearOwnedOnes) {
  ASSERT_TRUE(SkinsPanelHorizontal::Instance);
  SkinsPanelHorizontal& shop = *SkinsPanelHorizontal::Instance;
  MeshManager& meshes = *MeshManager::instance;
  ClickOn(*UIManager::instance->skinButton);
  ASSERT_TRUE(shop.panel->activeSelf());
  // The start screen steps aside for the character while the shop is open.
  EXPECT_FALSE(UIManager::instance->startBtn->gameObject().activeInHierarchy());
  harness->StepSeconds(1.1);

  ClickOn(*shop.randomSkinButton);
  ASSERT_TRUE(shop.randomSkinPanel->activeSelf());
  EXPECT_EQ(ProfileManager::instance->cash, 0);
  EXPECT_EQ(UIManager::instance->cashText->text, "0");
  const int drawn = shop.GetSkinIndex(shop.randomSkin);
  EXPECT_NE(drawn, 1);
  ClickOn(*shop.niceButton);
  EXPECT_FALSE(shop.randomSkinPanel->activeSelf());
  // Skins and meshes share one index order, so the drawn skin's index also finds the mesh the
  // player should now wear.
  EXPECT_EQ(WornMesh(), meshes.meshes[static_cast<std::size_t>(drawn)]);

  // No coins left: the draw only flashes.
  ClickOn(*shop.randomSkinButton);
  EXPECT_FALSE(shop.randomSkinPanel->activeSelf());
  EXPECT_TRUE(shop.notEnoughCashImg->gameObject().activeSelf());
  // Two owned: skin 1 from SetUp and the one drawn. The refused draw added none.
  EXPECT_EQ(OwnedCount(harness->Store(), static_cast<int>(shop.skins.size())), 2);

  ClickOn(*shop.skinItems[1]);
  EXPECT_EQ(harness->Store().GetInt("CurrentSkinIndex"), 1);
  EXPECT_EQ(WornMesh(), meshes.meshes[1]);
  // A locked item in view takes no tap.
  const int locked = drawn == 2 ? 3 : 2;
  // Skin 2 is the locked one unless the draw gave it, in which case 3 is: a draw of 5 picks 2, a
  // draw of 2 picks 3.
  ClickOn(*shop.skinItems[static_cast<std::size_t>(locked)]);
  EXPECT_EQ(harness->Store().GetInt("CurrentSkinIndex"), 1);
  EXPECT_EQ(WornMesh(), meshes.meshes[1]);

  ClickOn(*shop.closeButton);
  EXPECT_FALSE(shop.panel->activeSelf());
  EXPECT_TRUE(UIManager::instance->startBtn->gameObject().activeInHierarchy());
}

class DailySkinDay : public ::testing::TestWithParam<scenes::Arena> {};

TEST_P(DailySkinDay, GivesAnUnownedSkinOfTheDaysRarity) {
  Harness harness;
  // Day 0 claimed a day and a half ago: day 1, an uncommon skin, is on offer.
  const auto now = harness.Clock().UtcNow();
  // The moment is taken from the harness clock and written with the game's own formatter, so the
  // saved text has the form DailyRewards uses.
  harness.Store().SetString("PlayerLoginDateTime", DailyRewards::FormatMoment(now - std::chrono::hours{36}));
  harness.Store().SetInt("DailyReward", 1);
  LoadArena(harness, GetParam());
  ASSERT_TRUE(DailyRewards::instance);
  ASSERT_TRUE(DailyRewards::instance->IsRewardAvailable());
  DailyRewards::instance->OpenPanel();
  harness.Click(*DailyRewards::instance->claimButton);

  const std::vector<Skin> catalogue = SkinCatalogue(harness.Engine());
  std::vector<int> owned;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (harness.Store().GetInt(SkinBoughtKey(static_cast<int>(i))) == 1) owned.push_back(static_cast<int>(i));
  }
  // The store began with no skins, so the single owned index must be the day's gift.
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(catalogue[static_cast<std::size_t>(owned[0])].Type, SkinType::Uncommon);
  // The stored day moves on from 1 to 2 with the claim.
  EXPECT_EQ(harness.Store().GetInt("DailyReward"), 2);
  if (GetParam() == scenes::Arena::Hexagon) {
    ASSERT_TRUE(SkinsPanelHorizontal::Instance);
    EXPECT_TRUE(SkinsPanelHorizontal::Instance->panel->activeSelf());
    EXPECT_TRUE(SkinsPanelHorizontal::Instance->randomSkinPanel->activeSelf());
    EXPECT_EQ(SkinsPanelHorizontal::Instance->GetSkinIndex(SkinsPanelHorizontal::Instance->randomSkin),
              owned[0]);
  } else {
    const auto log = harness.Log();
    // With no shop to inspect, the gift must show up as exactly one log line containing the skin's
    // mesh name.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& line) {
                              return line.find(catalogue[static_cast<std::size_t>(owned[0])].meshName) !=
                                     std::string::npos;
                            }),
              1);
  }
}

INSTANTIATE_TEST_SUITE_P(Arenas, DailySkinDay,
                         ::testing::Values(scenes::Arena::Hexagon, scenes::Arena::Classic),
                         [](const auto& info) {
                           // GoogleTest puts this text into the test's name, so each arena can be
                           // picked out by a filter.
                           return std::string(info.param == scenes::Arena::Hexagon ? "Hexagon" : "Classic");
                         });

TEST(SessionAdOffer, AWatchedVideoGivesTheOfferedSkinAndPutsItOn) {
  Harness harness;
  const int total = static_cast<int>(SkinCatalogue(harness.Engine()).size());
  for (int i = 0; i < total; ++i) {
    // Leaves only skins 4 and 9 unowned, so the offer must be one of these two whichever is
    // chosen.
    if (i != 4 && i != 9) harness.Store().SetInt(SkinBoughtKey(i), 1);
  }
  LoadArena(harness, scenes::Arena::Hexagon);
  UIManager::instance->ShowSessionAD();
  harness.Step();
  auto* offer = UIManager::instance->adPanel->GetComponent<WatchAdReward>();
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(offer->skin, nullptr);
  SkinsPanelHorizontal& shop = *SkinsPanelHorizontal::Instance;
  const int offered = shop.GetSkinIndex(offer->skin);
  EXPECT_TRUE(offered == 4 || offered == 9) << offered;
  EXPECT_EQ(offer->skinImg->sprite.get(), offer->skin->Sprite.get());
  EXPECT_FALSE(offer->continueBtn->gameObject().activeSelf());

  // Asking for the video gives nothing by itself.
  harness.Click(*offer->watchBtn);
  EXPECT_EQ(OwnedCount(harness.Store(), total), total - 2);

  // Triggers the reward event directly in place of a finished video; this, not the button press,
  // hands over the skin.
  EventManager::Trigger(EventKind::GET_REWARD_SKIN);
  EXPECT_EQ(harness.Store().GetInt(SkinBoughtKey(offered)), 1);
  EXPECT_EQ(OwnedCount(harness.Store(), total), total - 1);
  EXPECT_EQ(harness.Store().GetInt("CurrentSkinIndex"), offered);
  EXPECT_EQ(WornMesh(), MeshManager::instance->meshes[static_cast<std::size_t>(offered)]);
  // The two buttons swap: watching is no longer possible and continuing now is.
  EXPECT_FALSE(offer->watchBtn->gameObject().activeSelf());
  EXPECT_TRUE(offer->continueBtn->gameObject().activeSelf());
}

TEST(SessionAdOffer, WithEverySkinOwnedOnlyLetsThePlayerGoOn) {
  Harness harness;
  const int total = static_cast<int>(SkinCatalogue(harness.Engine()).size());
  for (int i = 0; i < total; ++i) harness.Store().SetInt(SkinBoughtKey(i), 1);
  LoadArena(harness, scenes::Arena::Hexagon);
  UIManager::instance->ShowSessionAD();
  harness.Step();
  auto& offer = *UIManager::instance->adPanel->GetComponent<WatchAdReward>();
  EXPECT_EQ(offer.skin, nullptr);
  EXPECT_FALSE(offer.watchBtn->gameObject().activeSelf());
  EXPECT_TRUE(offer.continueBtn->gameObject().activeSelf());
  const int worn = harness.Store().GetInt("CurrentSkinIndex");
  // A reward event arriving with no skin on offer must change neither the worn skin nor the owned
  // ones.
  EventManager::Trigger(EventKind::GET_REWARD_SKIN);
  EXPECT_EQ(harness.Store().GetInt("CurrentSkinIndex"), worn);
  EXPECT_EQ(OwnedCount(harness.Store(), total), total);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
