// The grid skin shop of the classic arena, driven through its own operations and the reward
// events a watched video raises: buying with coins and the flash when they do not reach, putting
// an owned skin on, ownership read back after a restart, the random-skin reward (only unowned
// skins, none once everything is owned, worn only after Nice) and the coins reward.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/characters_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/store/memory_settings_store.h"
#include "platform/testing/harness.h"
#include "scenes/arenas.h"
#include "ui/skins_panel.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

// The classic arena at its menu, with a balance stored before it starts.
struct Shop {
  // Held by pointer so that a test can end a shop with reset() before it makes the next. The panel
  // and the managers are reached through static instances, which two running shops would share.
  std::unique_ptr<Harness> harness;

  // The balance is written even into a store that was passed in, so a second shop over the same
  // store starts with its own `cash`, not with what the first one left.
  explicit Shop(int cash, std::shared_ptr<SettingsStore> store = nullptr) {
    harness = std::make_unique<Harness>(HarnessOptions{.store = std::move(store)});
    harness->Store().SetInt("PLAYER_CASH", cash);
    scenes::RegisterArena(harness->Engine(), scenes::Arena::Classic);
    harness->LoadScene(scenes::kBootScene);
    // The arena is reached through the boot scene; the time past kBootSeconds leaves it standing
    // at its menu.
    harness->StepSeconds(scenes::kBootSeconds + 0.6);
  }
  SkinsPanel& panel() { return *SkinsPanel::Instance; }
  // Items are made at the first opening, so before Open() the list is empty and at() throws.
  SkinItem& item(std::size_t index) { return *panel().skinItems.at(index); }
  void Open() {
    EventManager::Trigger(EventKind::OPEN_SKINS);
    harness->Step();
  }
  // Reads the stored value, not the catalogue's Bought flag; a value other than 1 counts as not
  // owned.
  bool Owns(std::size_t index) { return harness->Store().GetInt(fmt::format("Skin{}Bought", index)) == 1; }
  std::string Worn() { return harness->Store().GetString("currentSkinName"); }
  // Wearing a skin respawns the player, so exactly one object may carry the tag afterwards. A
  // wrong count or an absent mesh comes back as text, which makes the comparison fail with a
  // readable message.
  std::string PlayerMesh() {
    const std::vector<GameObject*> players = FindGameObjectsWithTag("Player");
    if (players.size() != 1) return fmt::format("{} players", players.size());
    const auto* renderer = players[0]->GetComponentInChildren<SkinnedMeshRenderer>();
    return renderer && renderer->sharedMesh() ? renderer->sharedMesh()->name() : "no mesh";
  }
  // Shows the buy button and hides the use button, or the other way round.
  static bool ShowsUse(const SkinItem& item) {
    // Both buttons are looked at, so an item that shows both or neither satisfies neither this
    // check nor ShowsBuy.
    return item.useButton->gameObject().activeSelf() && !item.buyButton->gameObject().activeSelf();
  }
  static bool ShowsBuy(const SkinItem& item) {
    return item.buyButton->gameObject().activeSelf() && !item.useButton->gameObject().activeSelf();
  }
};

TEST(SkinsPanel, ItemsAreMadeOnTheFirstOpeningInGroupsOfSix) {
  Shop shop(0);
  ASSERT_TRUE(SkinsPanel::Instance);
  EXPECT_TRUE(shop.panel().skinItems.empty()) << "nothing is built before the shop opens";
  EXPECT_FALSE(shop.panel().panel->activeSelf());
  shop.Open();
  EXPECT_TRUE(shop.panel().panel->activeSelf());
  const std::size_t count = shop.panel().skins.size();
  ASSERT_EQ(shop.panel().skinItems.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    const SkinItem& item = shop.item(i);
    EXPECT_EQ(item.GetSkin(), &shop.panel().skins[i]) << i;
    // Six items to a group: items 0 to 5 go under parent 0, items 6 to 11 under parent 1.
    EXPECT_EQ(item.transform().parent(), shop.panel().skinPanelsParentTransforms.at(i / 6).get()) << i;
    EXPECT_EQ(item.costText->text, std::to_string(shop.panel().skins[i].Cost)) << i;
    EXPECT_EQ(item.skinImg->sprite.get(), shop.panel().skins[i].Sprite.get()) << i;
    const Sprite* badge = item.typeImage->sprite.get();
    switch (shop.panel().skins[i].Type) {
      case SkinType::Uncommon:
        EXPECT_EQ(badge, item.uncommonSpr.get()) << i;
        break;
      case SkinType::Rare:
        EXPECT_EQ(badge, item.rareSpr.get()) << i;
        break;
      case SkinType::Epic:
        EXPECT_EQ(badge, item.epicSpr.get()) << i;
        break;
    }
    EXPECT_EQ(Shop::ShowsBuy(item), i != 0) << i << ": the starting look is owned";
  }
  // Badges are compared by pointer above, which would prove little if the types shared one sprite
  // or had none.
  EXPECT_NE(shop.item(0).uncommonSpr.get(), shop.item(0).epicSpr.get());
  // The seventh skin opens the second group.
  EXPECT_EQ(shop.item(6).transform().parent(), shop.panel().skinPanelsParentTransforms.at(1).get());

  shop.panel().ClosePanel();
  shop.Open();
  EXPECT_EQ(shop.panel().skinItems.size(), count) << "a second opening makes no new items";
}

struct BuyCase {
  const char* name;
  // A negative number is a surplus: -37 means 37 coins more than the price.
  int coinsShort;  // how far the balance falls short of the price
};

TEST(SkinsPanel, BuyingTakesThePriceShownOrFlashesWhenTheCoinsDoNotReach) {
  for (const BuyCase c :
       {BuyCase{"exactly the price", 0}, BuyCase{"one coin short", 1}, BuyCase{"well over the price", -37}}) {
    SCOPED_TRACE(c.name);
    constexpr std::size_t kSkin = 7;
    // The price the item shows decides, not the catalogue's.
    Shop probe(0);
    // Ten above the catalogue's Cost, so the two prices give different results. If Cost decided,
    // the balance one coin short, Cost + 9, would be enough.
    const int price = probe.panel().skins.at(kSkin).Cost + 10;
    // The probe was needed for the price alone and has to be gone before the real shop starts.
    probe.harness.reset();

    Shop shop(price - c.coinsShort);
    const std::string wornBefore = shop.Worn();
    const std::string meshBefore = shop.PlayerMesh();
    shop.Open();
    SkinItem& item = shop.item(kSkin);
    // The label is changed after opening, since opening is what creates the item; Buy() then has
    // to go by this text.
    item.costText->text = std::to_string(price);
    const std::string bought = item.GetSkin()->meshName;

    item.Buy();
    shop.harness->Step();
    const bool enough = c.coinsShort <= 0;
    // A purchase leaves the surplus: 0 for the exact price, 37 for the last case. A refusal leaves
    // the balance as it was, price - 1.
    EXPECT_EQ(ProfileManager::instance->cash, enough ? -c.coinsShort : price - c.coinsShort);
    EXPECT_EQ(shop.harness->Store().GetInt("PLAYER_CASH"), ProfileManager::instance->cash);
    EXPECT_EQ(shop.Owns(kSkin), enough);
    EXPECT_EQ(item.GetSkin()->Bought, enough);
    EXPECT_EQ(Shop::ShowsUse(item), enough);
    EXPECT_EQ(shop.Worn(), enough ? bought : wornBefore);
    EXPECT_EQ(shop.PlayerMesh(), enough ? bought : meshBefore);
    EXPECT_EQ(shop.panel().panel->activeSelf(), !enough) << "a purchase closes the shop";
    const Image& flash = *shop.panel().notEnoughCashImg;
    EXPECT_EQ(flash.gameObject().activeSelf(), !enough);
    // What follows concerns the flash of a refusal, so it runs for the "one coin short" case
    // alone.
    if (enough) continue;

    EXPECT_FLOAT_EQ(flash.color.a, 1.0f);
    shop.harness->StepSeconds(0.9);
    EXPECT_FLOAT_EQ(flash.color.a, 1.0f) << "held for a second";
    // About 1.4 s after the refusal: the full second is over and the one-second fade is under way.
    shop.harness->StepSeconds(0.5);
    EXPECT_GT(flash.color.a, 0.0f);
    EXPECT_LT(flash.color.a, 1.0f) << "fading";
    // A second refusal in the middle of the fade shows it in full for another second.
    item.Buy();
    // This is some 2.2 s after the first refusal, when its fade would be finished. Full alpha
    // shows that the second refusal restarted the hold and that the old fade no longer acts on the
    // image.
    shop.harness->StepSeconds(0.8);
    EXPECT_FLOAT_EQ(flash.color.a, 1.0f);
    shop.harness->StepSeconds(1.4);
    EXPECT_FLOAT_EQ(flash.color.a, 0.0f) << "then faded out over a second";
    // The image ends transparent but stays active, so visibility has to be read from its alpha.
    EXPECT_TRUE(flash.gameObject().activeSelf());
    // This includes skin 0: the starting look is owned through the catalogue and has no stored
    // key.
    for (std::size_t i = 0; i < shop.panel().skins.size(); ++i) EXPECT_FALSE(shop.Owns(i)) << i;
  }
}

TEST(SkinsPanel, WearingAnOwnedSkinRespawnsThePlayerInItAndMarksItsItem) {
  auto store = std::make_shared<MemorySettingsStore>();
  // Written before the shop exists, because ownership is read from the store when it starts.
  store->SetInt("Skin13Bought", 1);
  store->SetInt("Skin18Bought", 1);
  Shop shop(0, store);
  shop.Open();
  ASSERT_TRUE(Shop::ShowsUse(shop.item(13)));
  const std::string viking = shop.panel().skins[13].meshName;
  // The player must begin in another mesh, or the change checked below would prove nothing.
  EXPECT_NE(shop.PlayerMesh(), viking);

  shop.item(13).Use();
  shop.harness->Step();
  EXPECT_EQ(shop.Worn(), viking);
  EXPECT_EQ(shop.PlayerMesh(), viking);
  EXPECT_FALSE(shop.panel().panel->activeSelf());
  EXPECT_EQ(ProfileManager::instance->cash, 0) << "wearing is free";

  // Use() closed the shop, so the marks are looked at after opening it again.
  shop.Open();
  EXPECT_TRUE(shop.item(13).wornMark->activeSelf());
  EXPECT_FALSE(shop.item(18).wornMark->activeSelf());
  shop.item(18).Use();
  shop.harness->Step();
  EXPECT_EQ(shop.Worn(), shop.panel().skins[18].meshName);
  shop.Open();
  // The mark moves to the new skin: one item at a time is shown as worn, though both are owned.
  EXPECT_FALSE(shop.item(13).wornMark->activeSelf());
  EXPECT_TRUE(shop.item(18).wornMark->activeSelf());
}

TEST(SkinsPanel, OwnershipFromAPurchaseAndAGiftIsReadBackAfterARestart) {
  auto store = std::make_shared<MemorySettingsStore>();
  std::set<std::size_t> owned;
  {
    // The balance covers skin 2, so the purchase goes through and the restart has one bought and
    // one given skin to read back.
    Shop first(5000, store);
    first.Open();
    first.item(2).Buy();
    first.harness->Step();
    owned.insert(2);
    EventManager::Trigger(EventKind::GET_RANDOM_SKIN);
    first.harness->Step();
    ASSERT_NE(first.panel().randomSkin, nullptr);
    owned.insert(static_cast<std::size_t>(first.panel().GetSkinIndex(*first.panel().randomSkin)));
    // A stored value other than 1 is no ownership: written for a skin neither bought nor given,
    // whichever the seeded draw gave.
    std::size_t unowned = 1;
    while (owned.contains(unowned)) ++unowned;
    store->SetInt("Skin" + std::to_string(unowned) + "Bought", 2);
  }
  // Had the gift been skin 2 again, the set would hold one index instead of two.
  ASSERT_EQ(owned.size(), 2u) << "the gift is a skin not bought before";
  owned.insert(0);  // the starting look
  // The first shop ended with its block, so what this one knows of ownership comes from the shared
  // store.
  Shop second(0, store);
  second.Open();
  for (std::size_t i = 0; i < second.panel().skins.size(); ++i) {
    const bool own = owned.contains(i);
    EXPECT_EQ(second.panel().skins[i].Bought, own) << i;
    EXPECT_EQ(Shop::ShowsUse(second.item(i)), own) << i;
    EXPECT_EQ(Shop::ShowsBuy(second.item(i)), !own) << i;
  }
}

TEST(SkinsPanel, RandomSkinGivesOnlyUnownedSkinsAndNoneOnceAllAreOwned) {
  auto store = std::make_shared<MemorySettingsStore>();
  Shop probe(0);
  const std::size_t count = probe.panel().skins.size();
  probe.harness.reset();
  // Everything owned but three skins, one of them on the first page.
  const std::set<std::size_t> left{1, 11, 19};
  for (std::size_t i = 0; i < count; ++i) {
    if (!left.contains(i)) store->SetInt(fmt::format("Skin{}Bought", i), 1);
  }
  Shop shop(0, store);
  shop.Open();
  SkinsPanel& panel = shop.panel();
  std::set<std::size_t> given;
  for (std::size_t round = 0; round < left.size(); ++round) {
    const std::string wornBefore = shop.Worn();
    EventManager::Trigger(EventKind::GET_RANDOM_SKIN);
    shop.harness->Step();
    ASSERT_NE(panel.randomSkin, nullptr);
    const auto index = static_cast<std::size_t>(panel.GetSkinIndex(*panel.randomSkin));
    EXPECT_TRUE(left.contains(index)) << index << " was owned already";
    // The draw may take the three in any order, so the test asks for no repeats rather than for a
    // sequence.
    EXPECT_TRUE(given.insert(index).second) << index << " given twice";
    EXPECT_TRUE(shop.Owns(index)) << "stored at once";
    EXPECT_TRUE(Shop::ShowsUse(shop.item(index)));
    EXPECT_TRUE(panel.randomSkinPanel->activeSelf());
    // The button that asks for a gift is hidden while a gift is on show and comes back with Nice.
    EXPECT_FALSE(panel.randomSkinButton->gameObject().activeSelf());
    EXPECT_EQ(panel.randomSkinImg->sprite.get(), panel.randomSkin->Sprite.get());
    EXPECT_EQ(shop.Worn(), wornBefore) << "not worn before Nice";

    // Nice is what puts the skin on; until then the gift is stored as owned but the worn name is
    // unchanged.
    panel.niceButton->onClick.Invoke();
    shop.harness->Step();
    EXPECT_FALSE(panel.randomSkinPanel->activeSelf());
    EXPECT_TRUE(panel.randomSkinButton->gameObject().activeSelf());
    EXPECT_EQ(shop.Worn(), panel.randomSkin->meshName);
  }
  EXPECT_EQ(panel.RandomSkin(), nullptr);
  // Kept to show that a reward with nothing left to give does not replace or clear the last gift.
  Skin* last = panel.randomSkin;
  EventManager::Trigger(EventKind::GET_RANDOM_SKIN);
  shop.harness->Step();
  EXPECT_FALSE(panel.randomSkinPanel->activeSelf()) << "a video with every skin owned brings nothing";
  EXPECT_TRUE(panel.randomSkinButton->gameObject().activeSelf());
  EXPECT_EQ(panel.randomSkin, last);
}

TEST(SkinsPanel, TheCoinsVideoAddsTwoHundredAndTheButtonsOnlyAsk) {
  Shop shop(40);
  shop.Open();
  SkinsPanel& panel = shop.panel();
  // Without the video service a press gives nothing by itself.
  panel.getMoneyButton->onClick.Invoke();
  panel.randomSkinButton->onClick.Invoke();
  shop.harness->Step();
  EXPECT_EQ(ProfileManager::instance->cash, 40);
  EXPECT_FALSE(panel.randomSkinPanel->activeSelf());

  // The reward is paid within the call: 40 + 200 = 240, in the manager and in the store alike. The
  // label is read after a step.
  EventManager::Trigger(EventKind::GET_FREE_MONEY);
  EXPECT_EQ(ProfileManager::instance->cash, 240);
  EXPECT_EQ(shop.harness->Store().GetInt("PLAYER_CASH"), 240);
  shop.harness->Step();
  const Text* shown = nullptr;
  for (Text* text : panel.panel->GetComponentsInChildren<Text>()) {
    // The panel holds many texts, prices among them, so the balance is picked out by the name of
    // its object.
    if (text->gameObject().name() == "Coins") shown = text;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, "240");
}

TEST(SkinsPanel, ASkinOutsideTheCatalogueHasIndexZero) {
  Shop shop(0);
  const Skin stranger{.meshName = "bandit"};
  // Index 0 is also the starting look, so a caller cannot tell "not found" from the first skin by
  // the result.
  EXPECT_EQ(shop.panel().GetSkinIndex(stranger), 0);
  EXPECT_EQ(shop.panel().GetSkinIndex(shop.panel().skins.at(12)), 12);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
