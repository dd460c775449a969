// Materials and the renderers that share them: material() copies once and leaves the shared one
// alone, sharedMaterial() changes reach every renderer, and the registry lists what is drawn.

#include <gtest/gtest.h>

#include "platform/core/scene_api.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Two crates sharing one material, as a scene builder would make them.
struct CrateScene {
  Harness harness;
  std::shared_ptr<Material> shared = std::make_shared<Material>("Crate", Color::red());
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
  CrateScene() {
    // The builder writes through this, so a CrateScene has to stay at its address while its scene
    // can be loaded.
    harness.RegisterScene(0, [this](Engine& engine) {
      a = &engine.CreateGameObject("A").AddComponent<MeshRenderer>();
      b = &engine.CreateGameObject("B").AddComponent<MeshRenderer>();
      // Both renderers get the same object, not equal copies; the tests compare pointers to tell
      // sharing from copying.
      a->SetSharedMaterial(shared);
      b->SetSharedMaterial(shared);
    });
    harness.LoadScene(0);
  }
};

TEST(MaterialTest, MaterialCopiesOnceAndLeavesTheSharedOneAlone) {
  CrateScene scene;
  auto texture = std::make_shared<Texture>("Wood", 2, 2);
  // Set before the first material() call, because the copy takes the properties as they are at
  // that moment.
  scene.shared->SetMainTexture(texture);
  scene.shared->SetFloat("_Gloss", 0.25f);

  auto own = scene.a->material();
  EXPECT_NE(own, scene.shared);
  EXPECT_EQ(own, scene.a->material()) << "a second call returns the same copy";
  EXPECT_EQ(own, scene.a->sharedMaterial()) << "the copy now sits in slot 0";
  EXPECT_EQ(own->name(), "Crate (Instance)");
  EXPECT_EQ(own->mainTexture(), texture);
  EXPECT_EQ(own->GetFloat("_Gloss"), 0.25f);

  own->SetColor(Color::blue());
  EXPECT_EQ(scene.shared->color(), Color::red());
  EXPECT_EQ(scene.b->sharedMaterial()->color(), Color::red());
  // MaterialFor is asked as well, so that the copy is known to be what this slot resolves to and
  // not just what material() returns.
  EXPECT_EQ(scene.a->MaterialFor(0)->color(), Color::blue());
}

TEST(MaterialTest, SharedMaterialChangesReachEveryRendererThatHasNotCopied) {
  CrateScene scene;
  // The order matters: A has its own copy before the shared material turns green, so the change
  // made through B passes it by.
  scene.a->material()->SetColor(Color::blue());
  scene.b->sharedMaterial()->SetColor(Color::green());
  EXPECT_EQ(scene.shared->color(), Color::green());
  EXPECT_EQ(scene.b->MaterialFor(0)->color(), Color::green());
  EXPECT_EQ(scene.a->MaterialFor(0)->color(), Color::blue());
  // Giving a renderer a new shared material ends its copy: material() copies the new one.
  auto gold = std::make_shared<Material>("Gold", Color::yellow());
  scene.a->SetSharedMaterial(gold);
  EXPECT_EQ(scene.a->material()->color(), Color::yellow());
  // The material() call just above has already replaced gold in the slot with a copy, so
  // sharedMaterial() no longer returns gold itself.
  EXPECT_NE(scene.a->sharedMaterial(), gold);
}

TEST(MaterialTest, MaterialsCopiesEverySlotAndSubMeshesPastTheListUseTheLast) {
  CrateScene scene;
  auto trim = std::make_shared<Material>("Trim", Color::white());
  scene.a->SetSharedMaterials({scene.shared, trim});
  const auto& own = scene.a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], scene.shared);
  EXPECT_NE(own[1], trim);
  EXPECT_EQ(own[1], scene.a->materials()[1]);
  // Index 5 is past the end of both lists, so each gives its last entry: slot 1 for A, which has
  // two, and slot 0 for B, which has one.
  EXPECT_EQ(scene.a->MaterialFor(5), own[1].get());
  EXPECT_EQ(scene.b->MaterialFor(5), scene.shared.get());
}

TEST(MaterialTest, MaterialWithNoSlotLogsAndGivesAWhiteCopy) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) { engine.CreateGameObject("Bare").AddComponent<MeshRenderer>(); });
  harness.LoadScene(0);
  auto* renderer = harness.Engine().FindObjectOfType<MeshRenderer>();
  auto made = renderer->material();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->color(), Color::white());
  EXPECT_EQ(renderer->material(), made);
  EXPECT_EQ(harness.Engine().log().Count("material() with no material"), 1u);
}

TEST(MaterialTest, UnknownPropertiesReadDefaultsAndLogOncePerName) {
  Harness harness;
  Material material("Plain");
  EXPECT_EQ(material.GetColor("_Glow"), Color::white());
  EXPECT_EQ(material.GetColor("_Glow"), Color::white());
  EXPECT_EQ(material.GetFloat("_Wave"), 0.0f);
  EXPECT_EQ(material.GetTexture("_Bump"), nullptr);
  // Four reads, two lines: "_Glow" is logged once for its two reads and "_Wave" once, while a
  // missing texture is simply null and adds none.
  EXPECT_EQ(harness.Engine().log().Count("has no"), 2u);
  const auto version = material.version();
  material.SetColor("_Glow", Color::red());
  // A rising version is how a holder of the material can tell that a property changed without
  // comparing them all.
  EXPECT_GT(material.version(), version);
  EXPECT_EQ(material.GetColor("_Glow"), Color::red());
}

TEST(MaterialTest, RegistryListsActiveEnabledRenderersOnly) {
  CrateScene scene;
  auto* registry = scene.harness.Engine().GetSystem<RendererRegistry>();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->renderers(), (std::vector<Renderer*>{scene.a, scene.b}));
  // Two different ways to leave the list: A by its own enabled flag, B by its object's activity. B
  // stays inactive below, so enabling A brings back A alone.
  scene.a->SetEnabled(false);
  scene.b->gameObject().SetActive(false);
  EXPECT_TRUE(registry->renderers().empty());
  scene.a->SetEnabled(true);
  EXPECT_EQ(registry->renderers(), (std::vector<Renderer*>{scene.a}));
  Destroy(scene.a->gameObject());
  // The list is checked after a step has followed Destroy, and must then hold no pointer to the
  // destroyed renderer.
  scene.harness.Step();
  EXPECT_TRUE(registry->renderers().empty());
}

TEST(MaterialTest, TextureRefusesWrongSizesAndReadsBackPixels) {
  Harness harness;
  Texture texture("Checker", 2, 2);
  EXPECT_EQ(texture.GetPixel(1, 1), Color::white());
  // A 2 x 2 texture needs 2 x 2 x 4 = 16 bytes; three are refused and the call returns false.
  EXPECT_FALSE(texture.SetPixels(std::vector<std::uint8_t>(3)));
  texture.SetPixel(1, 0, Color::red());
  EXPECT_EQ(texture.GetPixel(1, 0), Color::red());
  // Four bytes a pixel, so pixel (1, 0) starts at byte 4: red is 255 there and green, at byte 5,
  // is 0.
  EXPECT_EQ(texture.pixels()[4], 255);
  EXPECT_EQ(texture.pixels()[5], 0);
  // Valid x values are 0 and 1. A write outside is ignored, and a read outside gives the clear
  // colour, unlike the white of an untouched pixel.
  texture.SetPixel(2, 0, Color::red());
  EXPECT_EQ(texture.GetPixel(-1, 0), Color::clear());
  EXPECT_EQ(harness.Engine().log().Count("Texture \"Checker\""), 2u);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
