// The level-building aids: the decorative tile's random look, the wrapper that places tiles where
// purple markers stand, and the stand-alone trigger prototype.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arenas/hex_proto.h"
#include "arenas/hex_wrapper.h"
#include "arenas/hex_yellow_radomizer.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Six meshes are handed over although four are expected, so a pick from the whole list would show
// "look 4" or "look 5" and break the set comparison. If the four are equally likely, 300 further
// draws leave one out with a chance of about 4 x 0.75^300, far below 1e-30.
TEST(HexYellow, ShowsOnlyOneOfItsFirstFourMeshesAtStartAndOnEachCall) {
  Harness harness;
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (int i = 0; i < 6; ++i) meshes.push_back(std::make_shared<Mesh>("look " + std::to_string(i)));
  const auto placeholder = std::make_shared<Mesh>("placeholder");
  Ref<Hex_Yellow_Radomizer> decor;
  Ref<MeshFilter> filter;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& tile = engine.CreateGameObject("Hex_Yellow");
    filter = tile.AddComponent<MeshFilter>();
    filter->SetSharedMesh(placeholder);
    tile.AddComponent<MeshRenderer>();
    decor = tile.AddComponent<Hex_Yellow_Radomizer>();
    decor->Hex_Yellow = meshes;
  });
  harness.LoadScene(0);
  harness.Step();
  // Read after the first step, so the look picked at start is in the set. Had the placeholder
  // survived, it would be a fifth name and the comparison would fail.
  std::set<std::string> shown{filter->sharedMesh()->name()};
  for (int i = 0; i < 300; ++i) {
    decor->HexRandomizer();
    shown.insert(filter->sharedMesh()->name());
  }
  EXPECT_EQ(shown, (std::set<std::string>{"look 0", "look 1", "look 2", "look 3"}));
}

// Markers as a level's purple tiles are laid out, some of which must not be wrapped.
TEST(HexWrapper, PlacesOneTileAtEachActivePurpleMarkerUnderAPurpleGroup) {
  Harness harness;
  Ref<HexWrapper> wrapper;
  const Quaternion templateTurn = Quaternion::Euler({0, 30, 0});
  harness.RegisterScene(0, [&](Engine& engine) {
    // Markers with the same parent name share one group, made on first use. Each group stands one
    // unit up, so a marker's local position differs from its world position and mixing the two
    // shows in the heights checked below.
    auto marker = [&](const char* parent, const char* name, Vector3 at, bool active = true) {
      GameObject* group = engine.Find(parent);
      if (!group) {
        group = &engine.CreateGameObject(parent);
        group->transform().SetPosition({0, 1, 0});
      }
      GameObject& m = engine.CreateGameObject(name);
      m.transform().SetParent(&group->transform(), false);
      m.transform().SetLocalPosition(at);
      m.SetActive(active);
    };
    // Only the first two count: the third is inactive, the fourth has another name and the fifth
    // sits under a yellow group.
    marker("Purple_Hex (2)", "Hex_Purple (1)", {1, 0, 0});
    marker("Purple_Hex (2)", "Hex_Purple (2)", {0, 0, 3});
    marker("Purple_Hex (2)", "Hex_Purple (3)", {5, 0, 5}, false);
    marker("Purple_Hex (2)", "Hex_Green", {6, 0, 6});
    marker("Yellow_Hex", "Hex_Purple (4)", {7, 0, 7});
    GameObject& holder = engine.CreateGameObject("Floor");
    // The holder is moved, turned and scaled so that a tile which merely inherited its transform
    // would miss the expected place, rotation and size.
    holder.transform().SetPosition({10, 0, 0});
    holder.transform().SetLocalEulerAngles({0, 90, 0});
    holder.transform().SetLocalScale({2, 2, 2});
    wrapper = holder.AddComponent<HexWrapper>();
    // The turn is captured by value, so the builder does not depend on a local of this test.
    wrapper->hexPrefab = {"Hex_Purple tile", [templateTurn](Engine& e) -> GameObject& {
                            GameObject& tile = e.CreateGameObject("Hex_Purple tile");
                            tile.transform().SetRotation(templateTurn);
                            return tile;
                          }};
  });
  harness.LoadScene(0);
  harness.Step();
  EXPECT_EQ(wrapper->Wrap(), 2);
  const Transform& holder = wrapper->transform();
  ASSERT_EQ(holder.childCount(), 2);
  std::vector<Vector3> places;
  for (const Transform* child : holder.children()) {
    places.push_back(child->position());
    // World rotation is compared: a tile that added the holder's 90 degrees to its own 30 would be
    // 90 off.
    EXPECT_NEAR(Quaternion::Angle(child->rotation(), templateTurn), 0.0f, 0.01f);
    // A world scale of 1 under a holder scaled by 2 means a local scale of 0.5.
    EXPECT_NEAR(child->lossyScale().x, 1.0f, 1e-4f);
  }
  // Sorting by falling x makes the checks independent of the order of placing. Marker (1, 0, 0)
  // under its group at height 1 comes first, at (1, 1, 0).
  std::sort(places.begin(), places.end(), [](const Vector3& a, const Vector3& b) { return a.x > b.x; });
  EXPECT_NEAR(Vector3::Distance(places[0], {1, 1, 0}), 0.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(places[1], {0, 1, 3}), 0.0f, 1e-4f);
}

// The group and marker carry names that qualify in the test above, so the zero comes from the
// unset prefab and not from a lack of markers.
TEST(HexWrapper, WithoutATemplatePlacesNothing) {
  Harness harness;
  Ref<HexWrapper> wrapper;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& group = engine.CreateGameObject("Purple_Hex");
    engine.CreateGameObject("Hex_Purple").transform().SetParent(&group.transform(), false);
    wrapper = engine.CreateGameObject("Floor").AddComponent<HexWrapper>();
  });
  harness.LoadScene(0);
  EXPECT_EQ(wrapper->Wrap(), 0);
  EXPECT_EQ(wrapper->transform().childCount(), 0);
}

// Balls of the given tags fall one after the other through the prototype's trigger.
TEST(HexProto, MarksItselfAndLogsOnceForThePlayerOrABot) {
  struct Case {
    std::vector<std::string> tags;
    int lines;
  };
  // Two matching balls still give one line, and the lower-case "player" gives none because tags
  // are compared by exact case.
  const Case cases[] = {{{"Player", "Bot"}, 1}, {{"Bot"}, 1}, {{"Untagged", "player"}, 0}};
  for (const Case& c : cases) {
    Harness harness;
    Ref<HexProto> proto;
    auto top = std::make_shared<Material>("Proto Top");
    harness.RegisterScene(0, [&](Engine& engine) {
      GameObject& tile = engine.CreateGameObject("HexProto");
      // As a trigger the box does not stop the balls, so the second one reaches it too.
      tile.AddComponent<BoxCollider>().SetIsTrigger(true);
      proto = tile.AddComponent<HexProto>();
      // The material sits on a child and not on the tile itself, since the prototype takes it from
      // its first child.
      GameObject& look = engine.CreateGameObject("Look");
      look.transform().SetParent(&tile.transform(), false);
      look.AddComponent<MeshFilter>();
      look.AddComponent<MeshRenderer>().SetSharedMaterial(top);
      for (std::size_t i = 0; i < c.tags.size(); ++i) {
        GameObject& ball = engine.CreateGameObject("ball");
        ball.SetTag(c.tags[i]);
        // Start heights of 2 and 5 keep the balls apart. At a gravity of 9.81 they fall that far
        // in about 0.64 and 1.01 s, within the two seconds stepped below.
        ball.transform().SetPosition({0, 2.0f + 3.0f * static_cast<float>(i), 0});
        ball.AddComponent<SphereCollider>().SetRadius(0.2f);
        ball.AddComponent<Rigidbody>();
      }
    });
    harness.LoadScene(0);
    harness.StepSeconds(2.0);
    const auto log = harness.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Triggered!"), c.lines) << c.tags.front();
    EXPECT_EQ(proto->isDissapearing, c.lines > 0);
    // Its own copy of the first child's material.
    ASSERT_TRUE(proto->mat);
    // A different pointer with an equal colour shows a copy, so a change to it leaves the shared
    // material alone.
    EXPECT_NE(proto->mat, top);
    EXPECT_EQ(proto->mat->color(), top->color());
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
