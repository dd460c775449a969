// Name tags over characters: the player's blue tag with its arrow, the bots' blue or pink tags,
// the tag kept parallel to the screen, and the template they are made from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "characters/name.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/math/rect.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/name_tag.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// A turned main camera, and one character with a tag from the template.
struct TagScene {
  Harness harness;
  Ref<GameObject> camera;
  Ref<GameObject> character;
  Ref<Name> tag;

  explicit TagScene(const std::string& characterTag) {
    harness.RegisterScene(1, [&, characterTag](Engine& engine) {
      GameObject& cam = engine.CreateGameObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<Camera>();
      cam.transform().SetPositionAndRotation({0, 5, -12}, Quaternion::Euler(20, 10, 0));
      camera = cam;
      GameObject& body = engine.CreateGameObject("Character");
      body.SetTag(characterTag);
      body.transform().SetPositionAndRotation({1, 0.55f, 2}, Quaternion::Euler(0, 135, 0));
      character = body;
      tag = engine.Instantiate(scenes::NameTagPrefab(), &body.transform()).GetComponent<Name>();
    });
    harness.LoadScene(1);
  }
  Text& label() { return *tag->nameText; }
  MeshRenderer& arrow() { return *tag->GetComponent<MeshRenderer>(); }
};

TEST(Name, ThePlayersTagIsBlueWithTheBlueArrow) {
  TagScene scene("Player");
  scene.tag->SetName("Zed");
  EXPECT_EQ(scene.label().text, "Zed");
  EXPECT_EQ(scene.label().outlineColor, scene.tag->blueColor);
  EXPECT_EQ(scene.arrow().sharedMaterial(), scene.tag->blueArrowMaterial);
  EXPECT_TRUE(scene.arrow().enabled());
}

TEST(Name, ABotsTagIsBlueAboutHalfTheTimePinkOtherwiseAndHasNoArrow) {
  TagScene scene("Bot");
  constexpr int kDraws = 400;
  int blue = 0;
  for (int i = 0; i < kDraws; ++i) {
    scene.tag->SetName("Bot " + std::to_string(i));
    const Color outline = scene.label().outlineColor;
    ASSERT_TRUE(outline == scene.tag->blueColor || outline == scene.tag->pinkColor) << "draw " << i;
    if (outline == scene.tag->blueColor) ++blue;
  }
  EXPECT_EQ(scene.label().text, "Bot 399");
  EXPECT_GT(blue, kDraws * 4 / 10);
  EXPECT_LT(blue, kDraws * 6 / 10);
  EXPECT_FALSE(scene.arrow().enabled());
  EXPECT_NE(scene.arrow().sharedMaterial(), scene.tag->blueArrowMaterial);
}

TEST(Name, TheTagTurnsWithTheCameraWhateverTheCharacterDoes) {
  TagScene scene("Bot");
  scene.harness.Step();
  EXPECT_EQ(scene.tag->transform().rotation(), scene.camera->transform().rotation());

  scene.character->transform().Rotate({0, 70, 0});
  scene.camera->transform().SetRotation(Quaternion::Euler(35, -25, 0));
  scene.harness.Step();
  EXPECT_EQ(scene.tag->transform().rotation(), Quaternion::Euler(35, -25, 0));
}

TEST(NameTagPrefab, BuildsATaggedTagWithItsLabelAndArrowWired) {
  TagScene scene("Player");
  GameObject& root = scene.tag->gameObject();
  EXPECT_TRUE(root.CompareTag("Name"));
  EXPECT_EQ(root.transform().parent(), &scene.character->transform());

  ASSERT_TRUE(scene.tag->nameText);
  Text& label = scene.label();
  EXPECT_TRUE(label.transform().IsChildOf(root.transform()));
  EXPECT_EQ(label.color, Color::white());
  Canvas* sheet = label.canvas();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->renderMode, RenderMode::WorldSpace);
  EXPECT_NE(scene.tag->blueColor, scene.tag->pinkColor);
  ASSERT_TRUE(scene.tag->blueArrowMaterial);
  ASSERT_TRUE(scene.tag->pinkArrowMaterial);

  auto* filter = root.GetComponent<MeshFilter>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(filter->sharedMesh(), nullptr);
  EXPECT_GT(filter->sharedMesh()->triangleCount(), 0);
  EXPECT_TRUE(scene.arrow().sharedMaterial());
}

TEST(NameTagPrefab, TheArrowPointsDownUnderAScreenWideLabelAboveTheRoot) {
  TagScene scene("Player");
  scene.harness.Step();
  const Transform& root = scene.tag->transform();
  const auto& vertices = root.gameObject().GetComponent<MeshFilter>()->sharedMesh()->vertices();
  // In the tag's own space (which turns with the camera): the lowest point is the tip, centred
  // and alone, with the arrow's wide part above it.
  const auto lowest = std::min_element(vertices.begin(), vertices.end(),
                                       [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
  float top = -std::numeric_limits<float>::max();
  float widest = 0;
  float deepest = 0;
  for (const Vector3& v : vertices) {
    top = std::max(top, v.y);
    widest = std::max(widest, std::abs(v.x));
    deepest = std::max(deepest, std::abs(v.z));
  }
  EXPECT_NEAR(lowest->x, 0, 1e-4f);
  EXPECT_GT(lowest->y, 0) << "the tip floats above the tag's root";
  EXPECT_GT(widest, 0.05f);
  EXPECT_LT(2 * deepest, (top - lowest->y) / 2) << "upright, its flat face towards the camera";

  const Canvas& sheet = *scene.label().canvas();
  const Rect r = scene.label().rectTransform()->canvasRect();
  const Vector3 left = sheet.CanvasToWorld({r.x, r.y + r.height * 0.5f});
  const Vector3 right = sheet.CanvasToWorld({r.x + r.width, r.y + r.height * 0.5f});
  const Vector3 bottom = root.InverseTransformPoint(sheet.CanvasToWorld({r.x + r.width * 0.5f, r.y}));
  EXPECT_NEAR(Vector3::Distance(left, right), 5.8f, 0.2f) << "label width in world units";
  EXPECT_GE(bottom.y, top) << "the label sits above the arrow";
  // Left to right on screen: along the camera's right.
  EXPECT_GT(Vector3::Dot(right - left, scene.camera->transform().right()), 0);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
