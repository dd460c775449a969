// The name over a character of the sinking-floor arenas: it faces the way the camera looks and
// shows names only while name tags are on; random names come from the HUD's list, never its last
// entry.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "characters/name_ui.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/store/memory_settings_store.h"
#include "platform/ui/text.h"
#include "support/hud_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::HudScene;

namespace {

struct ShowCase {
  const char* name;
  bool namesOn;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
  *os << c.name;
}

class NameTag : public ::testing::TestWithParam<ShowCase> {};

TEST_P(NameTag, FacesTheCameraAndShowsNamesOnlyWhenOn) {
  const bool on = GetParam().namesOn;
  auto store = std::make_shared<MemorySettingsStore>();
  store->SetInt("NamesOn", on ? 1 : 0);
  HudScene scene({}, {.store = store});
  Engine& engine = scene.Engine();
  GameObject& camera = engine.CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  camera.transform().SetPositionAndRotation({0, 12, -8}, Quaternion::Euler(35, 20, 0));
  GameObject& tag = engine.CreateGameObject("NameCanvas");
  tag.transform().SetPosition({2, 11, 1});
  auto& label = engine.CreateGameObject("Label").AddComponent<Text>();
  label.transform().SetParent(&tag.transform(), false);
  auto& name = tag.AddComponent<NameUI>();
  name.nameText = label;
  scene.harness.Step(2);

  const Vector3 facing = tag.transform().forward();
  const Vector3 expected = on ? camera.transform().forward() : Vector3::forward();
  EXPECT_NEAR(facing.x, expected.x, 1e-4f);
  EXPECT_NEAR(facing.y, expected.y, 1e-4f);
  EXPECT_NEAR(facing.z, expected.z, 1e-4f);

  name.UpdateName("Kim");
  EXPECT_EQ(label.text, on ? "Kim" : "");
  name.RandomizeName();
  EXPECT_EQ(label.text.empty(), !on);
}

INSTANTIATE_TEST_SUITE_P(Settings, NameTag,
                         ::testing::Values(ShowCase{"NamesOn", true}, ShowCase{"NamesOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DrawCase {
  const char* name;
  const char* file;
  std::set<std::string> drawn;  // every name that comes up in forty draws, and nothing else
};

void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << c.name;
}

class RandomName : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RandomName, DrawsFromAllButTheLastEntry) {
  HudScene scene;
  scene.hud->namesFile = GetParam().file;
  scene.hud->SetEnabled(false);
  scene.hud->SetEnabled(true);
  GameObject& tag = scene.Engine().CreateGameObject("NameCanvas");
  auto& label = scene.Engine().CreateGameObject("Label").AddComponent<Text>();
  label.transform().SetParent(&tag.transform(), false);
  auto& name = tag.AddComponent<NameUI>();
  name.nameText = label;
  std::set<std::string> drawn;
  for (int i = 0; i < 40; ++i) {
    name.RandomizeName();
    drawn.insert(label.text);
  }
  EXPECT_EQ(drawn, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RandomName,
    ::testing::Values(DrawCase{"OneEntryIsAlwaysShown", "Solo", {"Solo"}},
                      DrawCase{"TheEmptyPieceAfterTheLastLineFeedNever", "Ann\nBo\n", {"Ann", "Bo"}},
                      DrawCase{"TheLastNameNever", "Ann\nBo\nCy", {"Ann", "Bo"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
