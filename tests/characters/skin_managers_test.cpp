// The two skin managers as the arenas carry them: the slot layout each writes (the zombie's own
// skin, the swapped layout further down the list) and that it lands the skin material on the
// look's body; the menu flow's choice by name, the stick figures' colour materials, the round-HUD
// flow's choice by index and its stored index; and the calls of the characters into them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "characters/character_mesh_manager.h"
#include "characters/controls.h"
#include "characters/mesh_manager.h"
#include "characters/player_controller.h"
#include "content/skin_art.h"
#include "core/characters_manager.h"
#include "core/spawn_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/testing/harness.h"
#include "scenes/arenas.h"
#include "scenes/skins.h"
#include "ui/skin.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using Pack = Constants::CharacterPacks;

namespace {

// Both managers as the arenas build them, and characters made like the arenas' templates.
struct SkinScene {
  // Declared first, so it outlives the two pointers below, which refer to components that belong
  // to its scene.
  Harness harness;
  CharacterMeshManager* byName = nullptr;
  MeshManager* byIndex = nullptr;

  // Registering only stores the builder, which captures this object; loading the scene runs it.
  // Both manager pointers are therefore set by the time the constructor returns, and the tests use
  // them without stepping a frame.
  explicit SkinScene(platform::testing::HarnessOptions options = {}) : harness(std::move(options)) {
    harness.RegisterScene(0, [this](Engine& engine) {
      byName = &scenes::AddCharacterMeshManager(engine);
      byIndex = &scenes::AddMeshManager(engine);
    });
    harness.LoadScene(0);
  }

  // A bean root (tagged, with Controls of the pack) whose model is a child, as in the arenas.
  GameObject& Bean(const char* tag = "Bot", Pack pack = Pack::HyperCasual) {
    Engine& engine = harness.Engine();
    GameObject& root = engine.CreateGameObject(tag);
    root.SetTag(tag);
    // The pack has to be in place before the first frame, because the character's start goes by it
    // when deciding whether to dress itself in a skin.
    root.AddComponent<Controls>().pack = pack;
    // Every bean begins as look 0, whose mesh is blue_buddy. Tests that expect that mesh have to
    // rule out that it was simply never changed.
    content::CreateSkinnedCharacter(engine, 0, scenes::CharacterMeshOrder(0), &root.transform());
    return root;
  }
  // Dereferences the search result unchecked, so the root must already have a skinned model below
  // it, as Bean provides.
  static SkinnedMeshRenderer& RendererOf(GameObject& root) {
    return *root.GetComponentInChildren<SkinnedMeshRenderer>();
  }
};

enum class Manager { ByName, ByIndex };
// Roles instead of materials, because the managers name theirs differently: skin and baseMaterial
// in one, skinTexture and baseTexture in the other.
enum class Role { Skin, Trim, Zombie };

// The index is a position in SkinLooks. The manager by name gets that look's mesh name, the one by
// index gets the number itself.
struct LayoutCase {
  const char* name;
  Manager manager;
  int index;
  Role slot0;
  Role slot1;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class SkinLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SkinLayout, WritesItsSlotsAndPutsTheSkinMaterialOnTheBody) {
  const LayoutCase& c = GetParam();
  SkinScene scene;
  // The tag matters for the manager by index: ApplySkin takes no target and dresses the object
  // tagged as the player.
  GameObject& player = scene.Bean("Player");
  const content::SkinLook& look = content::SkinLooks().at(static_cast<std::size_t>(c.index));
  if (c.manager == Manager::ByName) {
    scene.byName->InitializeSkin(player, look.meshName, Pack::HyperCasual);
  } else {
    scene.byIndex->ApplySkin(c.index);
  }
  // No frame is stepped before this, so the player's own start has not run and the renderer shows
  // exactly what the call above wrote.
  SkinnedMeshRenderer& renderer = SkinScene::RendererOf(player);
  ASSERT_NE(renderer.sharedMesh(), nullptr);
  EXPECT_EQ(renderer.sharedMesh()->name(), look.meshName);

  const bool byName = c.manager == Manager::ByName;
  // Turns a role into the material of the manager under test. The slots are then compared by
  // pointer, so an equal copy of the material would not pass. Only the manager by name has a
  // zombie material.
  auto material = [&](Role role) {
    switch (role) {
      case Role::Skin:
        return byName ? scene.byName->skin : scene.byIndex->skinTexture;
      case Role::Trim:
        return byName ? scene.byName->baseMaterial : scene.byIndex->baseTexture;
      case Role::Zombie:
        return scene.byName->zombieSkin;
    }
    return std::shared_ptr<Material>();
  };
  const auto& slots = renderer.sharedMaterials();
  ASSERT_GE(slots.size(), 3u);
  EXPECT_EQ(slots[0], material(c.slot0));
  EXPECT_EQ(slots[1], material(c.slot1));
  EXPECT_NE(slots[2], nullptr) << "the face keeps its material";

  // Whatever the order, the sub-mesh under the skin material is the look's body colour and the
  // other one is not.
  const int skinSlot = c.slot0 == Role::Trim ? 1 : 0;
  const Mesh& mesh = *renderer.sharedMesh();
  // The share of a sub-mesh's triangle corners that have the given colour. Corners are counted
  // through the index list, so a vertex used by three triangles counts three times. An empty
  // sub-mesh gives 0, which avoids dividing by zero and fails the body check below.
  auto share = [&](int subMesh, Color colour) {
    const std::vector<int>& tris = mesh.GetTriangles(subMesh);
    std::size_t same = 0;
    for (int v : tris) same += mesh.colors()[static_cast<std::size_t>(v)] == colour;
    return tris.empty() ? 0.0 : static_cast<double>(same) / static_cast<double>(tris.size());
  };
  EXPECT_GT(share(skinSlot, look.body), 0.8) << "the skin material draws the body";
  // The skin and trim share slots 0 and 1, so 1 - skinSlot is the other one. A zombie material in
  // slot 0 counts as the skin.
  EXPECT_LT(share(1 - skinSlot, look.body), 0.5) << "the trim material draws the trim";
}

// Both managers change their order between looks 11 and 12, but in opposite directions: by name
// the skin moves from slot 0 to slot 1, by index from slot 1 to slot 0. As the skin must cover the
// body in every row, each manager's meshes need their sub-meshes in its own order, and the two
// mesh lists cannot be exchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinLayout,
    ::testing::Values(LayoutCase{"ByNameFirst", Manager::ByName, 0, Role::Skin, Role::Trim},
                      LayoutCase{"ByNameBeforeTheZombie", Manager::ByName, 10, Role::Skin, Role::Trim},
                      LayoutCase{"ByNameZombie", Manager::ByName, 11, Role::Zombie, Role::Trim},
                      LayoutCase{"ByNameSwapped", Manager::ByName, 12, Role::Trim, Role::Skin},
                      LayoutCase{"ByNameLastBean", Manager::ByName, 15, Role::Trim, Role::Skin},
                      LayoutCase{"ByIndexFirst", Manager::ByIndex, 0, Role::Trim, Role::Skin},
                      LayoutCase{"ByIndexZombieKeepsTheOrder", Manager::ByIndex, 11, Role::Trim, Role::Skin},
                      LayoutCase{"ByIndexSwapped", Manager::ByIndex, 12, Role::Skin, Role::Trim},
                      LayoutCase{"ByIndexStickColour", Manager::ByIndex, 17, Role::Skin, Role::Trim}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Each case gets a new scene and dresses the bean twice. A new bean already wears blue_buddy, so
// without the first call a fallback that left the mesh alone would look the same as one that picks
// mesh 0.
TEST(CharacterMeshManager, PicksTheMeshByNameAndFallsBackToTheFirst) {
  struct Case {
    const char* skinName;
    const char* mesh;
  };
  const std::vector<Case> cases{
      {"bandit", "bandit"},  // the controllers' default skin name
      {"viking", "viking"},
      {"no_such_look", "blue_buddy"},  // unknown: mesh 0
      {"stickman_red", "blue_buddy"},  // a stick colour is no bean mesh
      {"", "blue_buddy"},
  };
  for (const Case& c : cases) {
    SkinScene scene;
    GameObject& bean = scene.Bean();
    scene.byName->InitializeSkin(bean, "viking", Pack::HyperCasual);  // start from another look
    scene.byName->InitializeSkin(bean, c.skinName, Pack::HyperCasual);
    EXPECT_EQ(SkinScene::RendererOf(bean).sharedMesh()->name(), c.mesh) << c.skinName;
  }
}

TEST(CharacterMeshManager, ColoursAStickFigureOnlyByTheFourColourNames) {
  struct Case {
    const char* skinName;
    int material;  // index into stickmanMaterial, or -1: unchanged
  };
  // The names have to match exactly: a capital letter or a colour outside the four leaves the
  // figure as it was.
  const std::vector<Case> cases{{"stickman_white", 0},  {"stickman_red", 1},   {"stickman_green", 2},
                                {"stickman_orange", 3}, {"stickman_blue", -1}, {"bandit", -1},
                                {"Stickman_red", -1}};
  for (const Case& c : cases) {
    SkinScene scene;
    Engine& engine = scene.harness.Engine();
    GameObject& root = engine.CreateGameObject("Stick");
    GameObject& figure = content::CreateStickFigure(engine, Color::white(), &root.transform());
    auto& renderer = *figure.GetComponent<SkinnedMeshRenderer>();
    // A copy, not a reference into the renderer, so it still holds the old materials after the
    // call.
    const auto before = renderer.sharedMaterials();
    const auto mesh = renderer.sharedMesh();
    scene.byName->InitializeSkin(root, c.skinName, Pack::Stickman);
    if (c.material < 0) {
      EXPECT_EQ(renderer.sharedMaterials(), before) << c.skinName;
    } else {
      ASSERT_EQ(renderer.sharedMaterials().size(), 1u) << c.skinName;
      // Compared by pointer: the figure must carry the manager's own material object, not just one
      // of the same colour.
      EXPECT_EQ(renderer.sharedMaterial(),
                scene.byName->stickmanMaterial[static_cast<std::size_t>(c.material)])
          << c.skinName;
    }
    EXPECT_EQ(renderer.sharedMesh(), mesh) << "a stick figure keeps its mesh";
  }
}

// The renderer is cut down to one slot, and the call must grow the list to two instead of writing
// only the slot that exists. The look belongs to the swapped layout, so the base material comes
// first.
TEST(CharacterMeshManager, GivesARendererWithOneSlotBothMaterials) {
  SkinScene scene;
  GameObject& bean = scene.Bean();
  SkinnedMeshRenderer& renderer = SkinScene::RendererOf(bean);
  renderer.SetSharedMaterials({content::SkinMaterial(scene.harness.Engine())});
  scene.byName->InitializeSkin(bean, "little_devil", Pack::HyperCasual);
  ASSERT_EQ(renderer.sharedMaterials().size(), 2u);
  EXPECT_EQ(renderer.sharedMaterials()[0], scene.byName->baseMaterial);
  EXPECT_EQ(renderer.sharedMaterials()[1], scene.byName->skin);
  EXPECT_FALSE(scene.harness.Log().empty());
}

TEST(MeshManager, WithoutAPlayerOnlyStoresTheIndexWhichTheNextStartApplies) {
  SkinScene scene;
  GameObject& bot = scene.Bean("Bot");
  const auto botMesh = SkinScene::RendererOf(bot).sharedMesh();
  // Nothing tagged as the player exists yet, so the stored number is the only lasting effect of
  // this call.
  scene.byIndex->ApplySkin(13);
  EXPECT_EQ(scene.harness.Store().GetInt("CurrentSkinIndex"), 13);
  EXPECT_EQ(SkinScene::RendererOf(bot).sharedMesh(), botMesh) << "a bot is not the player";

  // The player's start dresses it in a random look and then in the stored one.
  GameObject& player = scene.Bean("Player");
  scene.harness.Step();
  EXPECT_EQ(SkinScene::RendererOf(player).sharedMesh(), scene.byIndex->meshes[13]);
  // Look 13 lies in the by-index layout that puts the skin in slot 0, so this also shows that the
  // stored look brought its materials along with its mesh.
  EXPECT_EQ(SkinScene::RendererOf(player).sharedMaterials()[0], scene.byIndex->skinTexture);
}

TEST(MeshManager, AStoredIndexOffTheListLeavesThePlayerInItsRandomLook) {
  // One value below the list and two beyond its end.
  for (int stored : {-1, 20, 1000}) {
    SkinScene scene;
    // Stored before the player exists, because the player's start in the next frame is what reads
    // it.
    scene.harness.Store().SetInt("CurrentSkinIndex", stored);
    GameObject& player = scene.Bean("Player");
    scene.harness.Step();
    const auto& meshes = scene.byIndex->meshes;
    // The look is random, so the test can only ask that the mesh is one of the manager's own.
    EXPECT_NE(std::find(meshes.begin(), meshes.end(), SkinScene::RendererOf(player).sharedMesh()),
              meshes.end())
        << stored;
    EXPECT_EQ(scene.harness.Store().GetInt("CurrentSkinIndex"), stored) << "kept as it was stored";
  }
}

TEST(MeshManager, APlayerOutsideTheSkinFamilyGetsTheMeshButKeepsItsMaterials) {
  SkinScene scene;
  GameObject& player = scene.Bean("Player", Pack::Stickman);
  scene.harness.Step();  // its start gives it nothing: not a family with skins
  SkinnedMeshRenderer& renderer = SkinScene::RendererOf(player);
  // Copied after the start has run, so that the comparisons below cover ApplySkin alone.
  const auto materials = renderer.sharedMaterials();
  const auto mesh = renderer.sharedMesh();
  EXPECT_EQ(mesh->name(), "blue_buddy");
  scene.byIndex->ApplySkin(12);
  // The mesh goes to whatever is tagged as the player, while the materials also depend on its
  // pack; here the two part ways.
  EXPECT_EQ(renderer.sharedMesh(), scene.byIndex->meshes[12]);
  EXPECT_EQ(renderer.sharedMaterials(), materials);
}

TEST(MeshManager, GivesBotsRandomLooksAndThePlayerTheStoredOneInTheHexagonArena) {
  Harness harness;
  // Must come before the arena loads, since the player reads the index when it starts.
  harness.Store().SetInt("CurrentSkinIndex", 14);
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Hexagon);
  harness.LoadScene(scenes::kBootScene);
  // Runs past the boot scene, with half a second to spare for the arena to load and its player to
  // start.
  harness.StepSeconds(scenes::kBootSeconds + 0.5);
  ASSERT_NE(MeshManager::instance, nullptr);
  const auto& meshes = MeshManager::instance->meshes;
  GameObject* player = FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMesh(), meshes[14]);

  // Bots come with the round's countdown; spawn them as it does and let them start.
  auto* spawner = FindObjectOfType<SpawnManager>();
  ASSERT_NE(spawner, nullptr);
  spawner->SpawnBots();
  harness.Step();
  std::vector<std::string> looks;
  for (GameObject* bot : FindGameObjectsWithTag("Bot")) {
    looks.push_back(bot->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMesh()->name());
  }
  // Enough bots for the spread of looks below to mean something.
  ASSERT_GT(looks.size(), 5u);
  // Sorting is needed because std::unique only drops equal neighbours. The distance to its result
  // is then the number of different looks, and at least three are required.
  std::sort(looks.begin(), looks.end());
  EXPECT_GT(std::unique(looks.begin(), looks.end()) - looks.begin(), 2) << "random looks, not one for all";
}

TEST(CharactersManager, PutsACatalogueSkinOnThePlayerOfTheClassicArena) {
  Harness harness;
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
  harness.LoadScene(scenes::kBootScene);
  harness.StepSeconds(scenes::kBootSeconds + 0.5);
  ASSERT_NE(CharactersManager::Instance, nullptr);
  ASSERT_NE(CharacterMeshManager::instance, nullptr);
  const std::vector<Skin> skins = SkinCatalogue(harness.Engine());
  const CharacterMeshManager& byName = *CharacterMeshManager::instance;

  struct Case {
    std::size_t skin;
    Pack pack;
  };
  // All three run in the same scene, one after another, so the player goes from bean to stick
  // figure and back again and both changes of pack are covered.
  for (const Case& c : {Case{13, Pack::HyperCasual}, Case{18, Pack::Stickman}, Case{1, Pack::HyperCasual}}) {
    const Skin& skin = skins.at(c.skin);
    CharactersManager::Instance->SetupSkin(skin);
    harness.Step();
    EXPECT_EQ(harness.Store().GetString("currentSkinName"), skin.meshName);
    // Looked up anew in each round, as no pointer to the player may be relied on across a change
    // of skin. Exactly one must be left: a change of pack must not leave the former character
    // beside the new one.
    const std::vector<GameObject*> players = FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u) << skin.meshName;
    auto* controller = players[0]->GetComponent<PlayerController>();
    EXPECT_EQ(controller->characterPack, c.pack) << skin.meshName;
    const auto& renderer = *players[0]->GetComponentInChildren<SkinnedMeshRenderer>();
    if (c.pack == Pack::Stickman) {
      // Slot 2 is the one that stickman_green selects in the colour test above, so entry 18 of the
      // catalogue has to be that colour.
      EXPECT_EQ(renderer.sharedMaterial(), byName.stickmanMaterial[2]) << skin.meshName;
    } else {
      EXPECT_EQ(renderer.sharedMesh()->name(), skin.meshName);
      // The same boundary as in the by-name layout rows: entry 13 has the trim in slot 0, entry 1
      // the skin.
      EXPECT_EQ(renderer.sharedMaterials()[0], c.skin >= 12 ? byName.baseMaterial : byName.skin)
          << skin.meshName;
    }
  }
}

}  // namespace
}  // namespace ZUMBLY_TEST_UNIT
