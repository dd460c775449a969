// The skin catalogue both shops sell from: its shape (enough looks, the four stick colours, the
// zombie where the managers expect it, every mesh name found by the manager of its flow, pictures
// of the looks themselves) and the stored ownership that survives a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/character_mesh_manager.h"
#include "characters/mesh_manager.h"
#include "platform/core/engine.h"
#include "platform/render/mesh.h"
#include "platform/testing/harness.h"
#include "platform/ui/sprite.h"
#include "scenes/skins.h"
#include "ui/skin.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

bool IsStick(const std::string& name) {
  return name.rfind("stickman_", 0) == 0;
}

TEST(SkinCatalogue, EveryLookIsFoundByTheManagerOfItsFlow) {
  Harness harness;
  CharacterMeshManager* byName = nullptr;
  MeshManager* byIndex = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    byName = &scenes::AddCharacterMeshManager(engine);
    byIndex = &scenes::AddMeshManager(engine);
  });
  harness.LoadScene(0);
  const std::vector<Skin> skins = SkinCatalogue(harness.Engine());

  ASSERT_GE(skins.size(), 16u);
  std::set<std::string> names;
  for (const Skin& skin : skins) {
    EXPECT_TRUE(names.insert(skin.meshName).second) << "two skins named " << skin.meshName;
    EXPECT_GT(skin.Cost, 0) << skin.meshName;
    EXPECT_EQ(skin.Bought, &skin == &skins.front()) << skin.meshName << ": only the starting look is owned";
  }
  for (const char* stick : CharacterMeshManager::kStickmanNames) EXPECT_TRUE(names.count(stick)) << stick;
  EXPECT_EQ(skins.at(11).meshName, "zombie");
  EXPECT_EQ(byName->characterMeshes.at(CharacterMeshManager::kZombieIndex)->name(), "zombie");
  EXPECT_NE(byName->zombieSkin, byName->skin);

  // The round-HUD flow addresses meshes by catalogue index; the menu flow finds the bean looks
  // by name at the same index, and the stick colours among its four names.
  ASSERT_EQ(byIndex->meshes.size(), skins.size());
  for (std::size_t i = 0; i < skins.size(); ++i) {
    EXPECT_EQ(byIndex->meshes[i]->name(), skins[i].meshName) << i;
    if (IsStick(skins[i].meshName)) continue;
    ASSERT_LT(i, byName->characterMeshes.size());
    EXPECT_EQ(byName->characterMeshes[i]->name(), skins[i].meshName) << i;
  }
  EXPECT_EQ(byName->stickmanMaterial.size(), 4u);
}

TEST(SkinCatalogue, EachPictureShowsItsOwnLookOnAClearGround) {
  Harness harness;
  const std::vector<Skin> skins = SkinCatalogue(harness.Engine());
  std::set<std::vector<std::uint8_t>> seen;
  for (const Skin& skin : skins) {
    ASSERT_NE(skin.Sprite, nullptr) << skin.meshName;
    const Sprite& picture = *skin.Sprite;
    ASSERT_TRUE(picture.hasPixels()) << skin.meshName;
    const auto& px = picture.pixels();
    const int w = picture.width();
    auto alpha = [&](int x, int y) { return px[static_cast<std::size_t>((y * w + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(0, 0), 0) << skin.meshName;
    EXPECT_EQ(alpha(w - 1, picture.height() - 1), 0) << skin.meshName;
    EXPECT_EQ(alpha(w / 2, picture.height() / 2), 255) << skin.meshName;
    std::size_t covered = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < w; ++x) covered += alpha(x, y) > 0;
    }
    // Big enough to read at phone size: the stick figures are thin, the beans fill much more.
    EXPECT_GT(covered, static_cast<std::size_t>(w * picture.height()) / (IsStick(skin.meshName) ? 20 : 4))
        << skin.meshName;
    EXPECT_TRUE(seen.insert(px).second) << skin.meshName << " looks like another skin";
  }
}

TEST(SkinOwnership, SurvivesARestartAndOnlyAOneMeansOwned) {
  std::shared_ptr<SettingsStore> store;
  {
    Harness first;
    store = first.SharedStore();
    StoreSkinBought(3);
    StoreSkinBought(12);
    first.Store().SetInt("Skin5Bought", 2);  // not a value the game writes: not owned
    EXPECT_EQ(first.Store().GetInt("Skin3Bought"), 1);
    EXPECT_EQ(first.Store().GetInt("Skin12Bought"), 1);
  }
  Harness second(HarnessOptions{.store = store});
  std::vector<Skin> skins = SkinCatalogue(second.Engine());
  skins.at(0).Bought = true;  // owned from the start stays owned
  LoadBoughtSkins(skins);
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const bool owned = i == 0 || i == 3 || i == 12;
    EXPECT_EQ(skins[i].Bought, owned) << i;
    EXPECT_EQ(IsSkinBought(static_cast<int>(i)), i == 3 || i == 12) << i;
  }
  EXPECT_EQ(SkinBoughtKey(7), "Skin7Bought");
}

}  // namespace
}  // namespace ZUMBLY_TEST_UNIT
