// The hexagon arena's carousel skin shop on a small scene of its own (the coin balance, the mesh
// manager, the player's bean, the camera and the shop as the arena builds it): the 500-coin draw
// and its price edge, the rarity draw of the daily rewards and its fallback, nothing given once
// everything is owned, wearing an owned skin by tapping it, the row that widens with its items,
// the camera swing, and ownership that survives a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/camera_follow.h"
#include "characters/controls.h"
#include "characters/mesh_manager.h"
#include "content/skin_art.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/render/camera.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/services/analytics.h"
#include "platform/testing/harness.h"
#include "scenes/carousel_shop.h"
#include "scenes/scene_kit.h"
#include "scenes/skins.h"
#include "ui/skin.h"
#include "ui/skins_item_horizontal.h"
#include "ui/skins_panel_horizontal.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

// Counts the CLOSE_SKINS events sent while it is enabled, so a test can tell that closing the shop
// announced it exactly once.
class CloseCounter : public Behaviour {
 public:
  int count = 0;
  void OnEnable() override {
    EventManager::Listen(EventKind::CLOSE_SKINS, Listener::Of(this, &CloseCounter::Count));
  }
  void OnDisable() override {
    // Builds the listener from the same object and method as OnEnable does, so that this removes
    // the very entry added there and none is left pointing at a disabled counter.
    EventManager::Unlisten(EventKind::CLOSE_SKINS, Listener::Of(this, &CloseCounter::Count));
  }
  void Count() { ++count; }
};

// One running game with just the objects the shop needs. The pointers stay null until the scene
// builder runs inside the constructor, and the objects they name belong to the harness's engine,
// so they are good only as long as the harness and its scene.
struct ShopScene {
  Harness harness;
  SkinsPanelHorizontal* shop = nullptr;
  MeshManager* meshes = nullptr;
  CameraFollow* follow = nullptr;
  GameObject* player = nullptr;
  CloseCounter* closed = nullptr;

  // `skinCount` trims the catalogue, for the row's width; -1 keeps all of it.
  explicit ShopScene(HarnessOptions options = {}, int coins = 0, int skinCount = -1)
      : harness(std::move(options)) {
    // The balance goes into the store before the scene loads, so the profile starts from it. Zero
    // writes nothing, which lets a scene built on a shared store keep the balance saved there.
    if (coins) harness.Store().SetInt("PLAYER_CASH", coins);
    // The builder captures this and fills in the members, so the ShopScene has to stay where it
    // was built for as long as the scene can be loaded.
    harness.RegisterScene(0, [this, skinCount](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      engine.CreateGameObject("GameManager").AddComponent<ProfileManager>();
      closed = &engine.CreateGameObject("Close counter").AddComponent<CloseCounter>();
      meshes = &scenes::AddMeshManager(engine);
      player = &engine.CreateGameObject("Player");
      player->SetTag("Player");
      player->AddComponent<Controls>().pack = Constants::CharacterPacks::HyperCasual;
      // The character hangs below the player object, which is why Worn() looks for its renderer
      // among the children.
      content::CreateSkinnedCharacter(engine, 0, scenes::MeshOrder(0), &player->transform());
      GameObject& camera = engine.CreateGameObject("Main Camera");
      camera.transform().SetPosition({0, 9, -7.5f});
      follow = &camera.AddComponent<CameraFollow>();
      scenes::AddMainCamera(camera, 60);
      shop = &scenes::BuildCarouselShop(engine, follow);
      // Trimmed while the scene is being built, before a test can open the panel, so the row is
      // laid out for the shortened list.
      if (skinCount >= 0) shop->skins.resize(static_cast<std::size_t>(skinCount));
    });
    harness.LoadScene(0);
    harness.Step();
  }

  // Counts stored keys only. The starting look has none, so a new player counts as 0 and a full
  // collection as one less than the catalogue.
  int Owned() {
    int owned = 0;
    for (std::size_t i = 0; i < shop->skins.size(); ++i) owned += IsOwnedStored(static_cast<int>(i)) ? 1 : 0;
    return owned;
  }
  bool IsOwnedStored(int i) { return harness.Store().GetInt(SkinBoughtKey(i)) == 1; }
  // Writes the key straight to the store, past the shop: no coins are spent, nothing is reported
  // and no panel opens.
  void Own(int i) { harness.Store().SetInt(SkinBoughtKey(i), 1); }
  // Gives a reference to the renderer's current mesh. A test that wants to compare before and
  // after must copy the pointer, since a reference would follow the change.
  const std::shared_ptr<Mesh>& Worn() {
    return player->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMesh();
  }
  // The row must have been filled first; the tests open the panel or draw a skin before they ask
  // for an item.
  SkinsItemHorizontal& Item(int i) { return *shop->skinItems[static_cast<std::size_t>(i)]; }
  // The catalogue index of the skin last drawn, so it means something only after a draw has
  // succeeded.
  int DrawnIndex() { return shop->GetSkinIndex(shop->randomSkin); }
};

struct PriceCase {
  const char* name;
  int coins;
  bool draws;
  int coinsAfter;
};

class DrawForCoins : public ::testing::TestWithParam<PriceCase> {};

// Each case runs the same click. A refused draw must leave coins, ownership and look untouched; a
// paid one goes on to check the report, the presented skin and the moment it is put on.
TEST_P(DrawForCoins, CostsFiveHundredAndPresentsANewSkinUntilNice) {
  const PriceCase& c = GetParam();
  ShopScene scene({}, c.coins);
  scene.shop->OpenPanel();
  const std::shared_ptr<Mesh> before = scene.Worn();
  const int wornIndex = scene.harness.Store().GetInt("CurrentSkinIndex");
  scene.harness.Click(*scene.shop->randomSkinButton);

  // The balance is checked both in memory and in the store, as a payment that reached only one of
  // them would come undone at the next start.
  EXPECT_EQ(ProfileManager::instance->cash, c.coinsAfter);
  EXPECT_EQ(scene.harness.Store().GetInt("PLAYER_CASH"), c.coinsAfter);
  EXPECT_EQ(scene.Owned(), c.draws ? 1 : 0);
  EXPECT_EQ(scene.shop->randomSkinPanel->activeSelf(), c.draws);
  // The shortage notice and the new skin's panel exclude each other: each case shows exactly one
  // of them.
  EXPECT_EQ(scene.shop->notEnoughCashImg->gameObject().activeSelf(), !c.draws);
  // Nothing is worn until the player has seen the new skin.
  EXPECT_EQ(scene.Worn(), before);
  EXPECT_EQ(scene.harness.Store().GetInt("CurrentSkinIndex"), wornIndex);
  const auto& reports = scene.harness.Analytics().events;
  const auto unlocks = std::count_if(reports.begin(), reports.end(),
                                     [](const RecordedAnalyticsEvent& e) { return e.name == "skin_unlock"; });
  EXPECT_EQ(unlocks, c.draws ? 1 : 0);
  if (!c.draws) return;

  const int drawn = scene.DrawnIndex();
  // Taking the last event also requires that nothing is reported after the unlock during the
  // click.
  const RecordedAnalyticsEvent& unlock = reports.back();
  EXPECT_EQ(unlock.service, "parameterised");
  EXPECT_EQ(unlock.params, (AnalyticsParams{{"skin_type", std::string("skin")},
                                            {"skin_name", scene.shop->skins[static_cast<std::size_t>(drawn)].meshName},
                                            {"unlock_type", std::string("random_currency")}}));
  EXPECT_TRUE(scene.IsOwnedStored(drawn));
  // The draw button is hidden while a skin is being presented, so a second draw has to wait for
  // the nice button.
  EXPECT_FALSE(scene.shop->randomSkinButton->gameObject().activeSelf());
  // Its item in the row is unlocked at once.
  EXPECT_TRUE(scene.Item(drawn).skinImg->enabled());
  // This click, not the draw, stores the new index and changes the mesh.
  scene.harness.Click(*scene.shop->niceButton);
  EXPECT_FALSE(scene.shop->randomSkinPanel->activeSelf());
  EXPECT_TRUE(scene.shop->randomSkinButton->gameObject().activeSelf());
  EXPECT_EQ(scene.harness.Store().GetInt("CurrentSkinIndex"), drawn);
  EXPECT_EQ(scene.Worn(), scene.meshes->meshes[static_cast<std::size_t>(drawn)]);
}

INSTANTIATE_TEST_SUITE_P(Prices, DrawForCoins,
                         ::testing::Values(PriceCase{"ExactlyFiveHundredLeavesNothing", 500, true, 0},
                                           PriceCase{"OneCoinShortChangesNothing", 499, false, 499},
                                           PriceCase{"NoCoins", 0, false, 0},
                                           PriceCase{"PlentyPaysFiveHundred", 1234, true, 734}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarouselDraws, EveryDrawIsASkinNotYetOwned) {
  // 12500 coins pay for 25 draws. The loop below spends 500 on each skin but the first, so a
  // catalogue of more than 26 looks would need a larger sum here.
  ShopScene scene({}, 500 * 25);
  scene.shop->OpenPanel();
  const int total = static_cast<int>(scene.shop->skins.size());
  std::set<int> drawn;
  // Every look but the starting one, which is owned from the start without a stored key.
  for (int i = 0; i < total - 1; ++i) {
    scene.harness.Click(*scene.shop->randomSkinButton);
    ASSERT_TRUE(scene.shop->randomSkinPanel->activeSelf()) << "draw " << i;
    EXPECT_TRUE(drawn.insert(scene.DrawnIndex()).second) << "skin " << scene.DrawnIndex() << " drawn twice";
    scene.harness.Click(*scene.shop->niceButton);
  }
  EXPECT_FALSE(drawn.contains(0)) << "the starting look is never drawn";
  EXPECT_EQ(scene.Owned(), total - 1);

  // Everything owned: the draw keeps the coins and presents nothing, and a video brings nothing.
  const int coins = ProfileManager::instance->cash;
  // Three ways to get a skin are tried in turn: the paid button, the event and the direct call of
  // the daily reward. All of them must stop at the full collection.
  scene.harness.Click(*scene.shop->randomSkinButton);
  EventManager::Trigger(EventKind::GET_RANDOM_SKIN);
  scene.shop->GiveRandomSkin(SkinType::Epic, "random_daily_reward");
  EXPECT_EQ(ProfileManager::instance->cash, coins);
  EXPECT_FALSE(scene.shop->randomSkinPanel->activeSelf());
}

// Each rarity gets a scene and store of its own, so skins owned in one pass cannot narrow the draw
// of the next.
TEST(CarouselDraws, RarityDrawTakesAnUnownedSkinOfThatRarityElseAnyUnownedOne) {
  for (const SkinType rarity : {SkinType::Uncommon, SkinType::Rare, SkinType::Epic}) {
    SCOPED_TRACE(static_cast<int>(rarity));
    ShopScene scene;
    std::vector<Skin>& skins = scene.shop->skins;
    std::vector<int> ofRarity;
    for (std::size_t i = 0; i < skins.size(); ++i) {
      if (skins[i].Type == rarity) ofRarity.push_back(static_cast<int>(i));
    }
    // With two or more of the rarity, at least one is owned beforehand, so the draw has to pass
    // over it.
    ASSERT_GE(ofRarity.size(), 2u);
    // All but the last of that rarity owned: the last one is the only candidate.
    for (std::size_t k = 0; k + 1 < ofRarity.size(); ++k) scene.Own(ofRarity[k]);
    scene.shop->GiveRandomSkin(rarity, "random_daily_reward");
    // The panel was never opened here: the gift opens the shop by itself.
    EXPECT_TRUE(scene.shop->panel->activeSelf());
    ASSERT_TRUE(scene.shop->randomSkinPanel->activeSelf());
    EXPECT_EQ(scene.DrawnIndex(), ofRarity.back());
    scene.harness.Click(*scene.shop->niceButton);

    // None of that rarity left: any unowned skin of another rarity.
    const int ownedBefore = scene.Owned();
    scene.shop->GiveRandomSkin(rarity, "random_daily_reward");
    ASSERT_TRUE(scene.shop->randomSkinPanel->activeSelf());
    EXPECT_NE(skins[static_cast<std::size_t>(scene.DrawnIndex())].Type, rarity);
    EXPECT_EQ(scene.Owned(), ownedBefore + 1);
  }
}

TEST(CarouselItems, TappingAnOwnedSkinWearsItAndLocksStayUntilOwned) {
  ShopScene scene;
  scene.Own(3);
  scene.Own(12);
  scene.shop->OpenPanel();
  ASSERT_EQ(scene.shop->skinItems.size(), scene.shop->skins.size());
  for (std::size_t i = 0; i < scene.shop->skinItems.size(); ++i) {
    const bool owned = i == 0 || i == 3 || i == 12;  // 0: the starting look
    EXPECT_EQ(scene.Item(static_cast<int>(i)).skinImg->enabled(), owned) << i;
    EXPECT_EQ(scene.Item(static_cast<int>(i)).lockedFace->activeSelf(), !owned) << i;
  }
  SkinsItemHorizontal& three = scene.Item(3);
  // The badge pictures are compared by address alone, to see whether the tap swapped the sprite.
  const Sprite* idle = three.typeImage->sprite.get();
  scene.harness.Click(*three.skinImg->GetComponent<Button>());
  EXPECT_EQ(scene.harness.Store().GetInt("CurrentSkinIndex"), 3);
  EXPECT_EQ(scene.Worn(), scene.meshes->meshes[3]);
  EXPECT_NE(three.typeImage->sprite.get(), idle);

  // A second owned skin is worn in its turn; the first keeps its tapped badge.
  const Sprite* tapped = three.typeImage->sprite.get();
  scene.harness.Click(*scene.Item(12).skinImg->GetComponent<Button>());
  EXPECT_EQ(scene.harness.Store().GetInt("CurrentSkinIndex"), 12);
  EXPECT_EQ(scene.Worn(), scene.meshes->meshes[12]);
  EXPECT_EQ(three.typeImage->sprite.get(), tapped);
}

// From eight items up the growth is 400 * ((items - 8) / 2) in whole numbers: 9 gives 0, 11 gives
// 400 and 20 gives 6 * 400 = 2400.
TEST(CarouselRow, WidensByFourHundredForEveryTwoItemsFromTheTenth) {
  const struct {
    int items;
    float growth;
  } cases[] = {{8, 0}, {9, 0}, {10, 400}, {11, 400}, {12, 800}, {20, 2400}};
  float base = 0;
  for (const auto& c : cases) {
    ShopScene scene({}, 0, c.items);
    // The base is read before the panel opens, in the first case, and serves all the later ones,
    // so the case of 8 items must stay at the head of the table.
    if (c.items == 8) base = scene.shop->contentParent->offsetMax().x;
    scene.shop->OpenPanel();
    EXPECT_FLOAT_EQ(scene.shop->contentParent->offsetMax().x, base + c.growth) << c.items << " items";
  }
}

TEST(CarouselCamera, OpeningSwingsOntoTheCharacterAndClosingGivesTheFollowBack) {
  ShopScene scene;
  Camera& camera = *Camera::main();
  Transform& character = scene.player->transform();
  // A turn of 30 degrees gives the character a heading of its own, so that closing has to restore
  // this one and not merely a zero rotation.
  character.SetRotation(Quaternion::Euler(0, 30, 0));
  const Vector3 facing = character.forward();
  scene.shop->OpenPanel();
  scene.harness.StepSeconds(1.2);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 25);
  // The character turns its face to the camera, level.
  Vector3 toCamera = camera.transform().position() - character.position();
  toCamera.y = 0;
  // A dot product above 0.999 allows about 2.6 degrees between the character's heading and the
  // level direction to the camera.
  EXPECT_GT(Vector3::Dot(character.forward(), toCamera.normalized()), 0.999f);
  EXPECT_NEAR(character.forward().y, 0, 1e-4);
  // The follow is off while the shop holds the camera, as both would otherwise set its position.
  EXPECT_FALSE(scene.follow->enabled());
  EXPECT_NEAR(camera.transform().position().y,
              scene.player->transform().position().y + scene.shop->openHeight, 1e-3);

  scene.harness.Click(*scene.shop->closeButton);
  EXPECT_FALSE(scene.shop->panel->activeSelf());
  EXPECT_EQ(scene.closed->count, 1);
  // The follow is back on at the click itself, while the field of view and the character's turn
  // are given another 1.2 seconds to return.
  EXPECT_TRUE(scene.follow->enabled());
  scene.harness.StepSeconds(1.2);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60);
  EXPECT_GT(Vector3::Dot(character.forward(), facing), 0.9999f) << "turned back as it stood";
}

TEST(CarouselOwnership, SurvivesARestart) {
  int drawn = -1;
  // Declared outside the block so that the store outlives the first game, which is torn down
  // before the second one starts.
  std::shared_ptr<SettingsStore> shared;
  {
    // Exactly one draw's worth of coins, so the balance saved for the second game is 0.
    ShopScene first({}, 500);
    shared = first.harness.SharedStore();
    first.shop->OpenPanel();
    first.harness.Click(*first.shop->randomSkinButton);
    drawn = first.DrawnIndex();
    first.harness.Click(*first.shop->niceButton);
  }
  ShopScene second({.store = shared});
  // Offers never name what is owned, even before the shop has been opened.
  for (int i = 0; i < 40; ++i) EXPECT_NE(second.shop->GetSkinIndex(second.shop->RandomSkin()), drawn);
  second.shop->OpenPanel();
  for (std::size_t i = 0; i < second.shop->skinItems.size(); ++i) {
    // The drawn look and the starting one.
    EXPECT_EQ(second.Item(static_cast<int>(i)).skinImg->enabled(), static_cast<int>(i) == drawn || i == 0) << i;
  }
  // The nice button stored the drawn look as the worn one, and that choice has to come back along
  // with the ownership.
  EXPECT_EQ(second.harness.Store().GetInt("CurrentSkinIndex"), drawn);
  EXPECT_EQ(ProfileManager::instance->cash, 0);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
