// What a player of the classic arena sees and how soon: the camera's view of the island in portrait
// and landscape windows, the bots-left counter, the win panel's rank line and its place under the
// celebration, and the quick fall to the lose panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bots/bots_manager.h"
#include "characters/player_controller.h"
#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "scenes/classic_arena.h"
#include "ui/bots_counter.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/pop_in.h"
#include "ui/rank_line.h"
#include "ui/win.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using State = GameManager::GameState;

namespace {

struct Round {
  Harness harness;
  explicit Round(int storedRank = 0) {
    harness.Store().SetInt("Rank", storedRank);
    scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
    harness.LoadScene(scenes::kBootScene);
    harness.StepSeconds(scenes::kBootSeconds + 1.1);
  }
  // Start pressed, bots spawned, everybody free to move.
  void Start() {
    harness.Click(*FindObjectOfType<Menu>()->startButton);
    harness.StepSeconds(4.3);
    ASSERT_EQ(GameManager::Instance->State(), State::Game);
  }
  // A bot pushed below the death line drops out on the next physics step.
  void Drop(GameObject& bot) {
    const Vector3 at = bot.transform().position();
    bot.transform().SetPosition({at.x, PlayerController::kDeathHeight - 5, at.z});
  }
};

// Where a world point lands in a window of that size through the main camera, in -1..1 each way
// (outside that range: off the screen); a point behind the camera reads as far off.
Vector2 OnScreen(Vector3 world, Vector2 window) {
  const Camera& camera = *Camera::main();
  const float aspect = window.x / window.y;
  const Matrix4x4 viewProjection = GlRenderer::ProjectionMatrix(camera.VerticalFieldOfView(aspect), aspect,
                                                                camera.nearClipPlane, camera.farClipPlane) *
                                   GlRenderer::ViewMatrix(camera.transform().localToWorldMatrix());
  const Vector4 clip = viewProjection * Vector4{world.x, world.y, world.z, 1};
  if (clip.w <= 0) return {10, 10};
  return {clip.x / clip.w, clip.y / clip.w};
}

bool InView(Vector3 world, Vector2 window) {
  const Vector2 p = OnScreen(world, window);
  return std::abs(p.x) < 1 && std::abs(p.y) < 1;
}

struct Window {
  const char* name;
  Vector2 size;
};
const Window kWindows[] = {{"portrait 540x960", {540, 960}}, {"landscape 960x540", {960, 540}}};

// From wherever the player stands, the rim left and right of it is on screen, and so are most of
// the bots.
TEST(ClassicViewTest, TheRimOnBothSidesAndMostBotsAreInViewInPortraitAndLandscape) {
  Round round;
  round.Start();
  GameObject* player = FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const Vector3 centre = scenes::kClassicSpawn;
  for (float x : {0.0f, 3.0f, -3.0f}) {
    const Vector3 at = centre + Vector3{x, 0, 0};
    player->transform().SetPosition(at);
    round.harness.Step();
    for (const Window& window : kWindows) {
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 rim{centre.x + side * scenes::kClassicIslandRadius, at.y - 0.55f, at.z};
        // Only the rim the player stands within a few steps of needs to show whole; the far one
        // may leave the screen once the player is well over to the other side.
        if (std::abs(rim.x - at.x) > scenes::kClassicIslandRadius + 0.5f) continue;
        EXPECT_TRUE(InView(rim, window.size)) << window.name << ", player at x " << x << ", rim " << side;
      }
      const std::vector<GameObject*> bots = FindGameObjectsWithTag("Bot");
      const auto seen = std::count_if(bots.begin(), bots.end(), [&](GameObject* bot) {
        return InView(bot->transform().position(), window.size);
      });
      EXPECT_GE(seen * 4, static_cast<long>(bots.size()) * 3) << window.name << ", player at x " << x;
    }
  }
}

TEST(ClassicViewTest, TheCounterShowsTheBotsLeftAndPopsAPlusOneForEachOneOut) {
  Round round;
  auto* counter = FindObjectOfType<BotsCounter>();
  ASSERT_NE(counter, nullptr);
  round.harness.Step();
  EXPECT_FALSE(counter->counter->activeSelf()) << "hidden on the menu";
  round.Start();
  ASSERT_TRUE(counter->counter->activeInHierarchy());
  EXPECT_EQ(counter->label->text, std::to_string(scenes::kClassicBotCount) + " left");
  EXPECT_FALSE(counter->pop->gameObject().activeSelf()) << "bots appearing are none gone";

  std::vector<GameObject*> bots = FindGameObjectsWithTag("Bot");
  ASSERT_GE(bots.size(), 3u);
  round.Drop(*bots[0]);
  round.harness.StepSeconds(0.1);
  EXPECT_EQ(counter->label->text, std::to_string(scenes::kClassicBotCount - 1) + " left");
  EXPECT_TRUE(counter->pop->gameObject().activeInHierarchy());
  EXPECT_EQ(counter->pop->text, "+1");
  round.harness.StepSeconds(counter->popSeconds + 0.1);
  EXPECT_FALSE(counter->pop->gameObject().activeSelf()) << "the pop is brief";

  round.Drop(*bots[1]);
  round.Drop(*bots[2]);
  round.harness.StepSeconds(0.1);
  EXPECT_EQ(counter->label->text, std::to_string(scenes::kClassicBotCount - 3) + " left");
  EXPECT_TRUE(counter->pop->gameObject().activeInHierarchy());
}

struct RankCase {
  int rank;  // after the win's point
  const char* line;
};
void PrintTo(const RankCase& c, std::ostream* os) {
  *os << c.rank;
}
class RankLineTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankLineTest, SaysThePointAndTheTier) {
  EXPECT_EQ(RankLine::Describe(GetParam().rank, 1), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, RankLineTest,
    ::testing::Values(RankCase{0, "+1 rank \u00B7 Bronze 0/7"}, RankCase{6, "+1 rank \u00B7 Bronze 6/7"},
                      RankCase{7, "+1 rank \u00B7 Silver 0/7"}, RankCase{10, "+1 rank \u00B7 Silver 3/7"},
                      RankCase{34, "+1 rank \u00B7 Diamond 6/7"}, RankCase{35, "+1 rank \u00B7 Challenger 0"},
                      RankCase{50, "+1 rank \u00B7 Challenger 15"},
                      RankCase{-3, "+1 rank \u00B7 Bronze 0/7"}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return "rank" + std::to_string(info.index); });

// The last bot out: the win panel says the point just earned and the tier it leaves the player in,
// and its card stays below the player dancing in the close-up.
TEST(ClassicViewTest, TheWinPanelShowsTheRankLineUnderTheDance) {
  Round round(9);
  round.harness.Engine().GetOrAddSystem<UiSystem>().SetScreenSize({540, 960});
  round.Start();
  for (GameObject* bot : FindGameObjectsWithTag("Bot")) round.Drop(*bot);
  round.harness.StepSeconds(1.5);
  ASSERT_EQ(GameManager::Instance->State(), State::Win);
  auto* line = FindObjectOfType<RankLine>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->label->text, "+1 rank \u00B7 Silver 3/7");

  auto* win = FindObjectOfType<Win>();
  auto* card = win->panel->GetComponentInChildren<PopIn>();
  ASSERT_NE(card, nullptr);
  const Rect rect = card->GetComponent<RectTransform>()->canvasRect();
  const float cardTop = (rect.y + rect.height) / 1920.0f * 2 - 1;  // in -1..1, bottom up
  GameObject* player = FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const Vector2 feet = OnScreen(player->transform().position() - Vector3{0, 0.55f, 0}, {540, 960});
  EXPECT_GT(feet.y, cardTop) << "the dancer stands above the card";
  EXPECT_LT(feet.y + 0.2f, 1.0f) << "with its body on screen";
}

// Off the edge: about two seconds down to the death line, and the lose panel a second later.
TEST(ClassicViewTest, AFallFromTheIslandEndsTheRoundWithinAboutTwoSeconds) {
  Round round;
  round.Start();
  GameObject* player = FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const float standing = player->transform().position().y;
  round.harness.SetJoystick(0, -1);
  float leftAt = -1;
  float diedAt = -1;
  for (int frame = 0; frame < 60 * 12 && diedAt < 0; ++frame) {
    round.harness.Step();
    GameObject* still = FindWithTag("Player");
    if (leftAt < 0 && still && still->transform().position().y < standing - 1) leftAt = Time::time();
    if (GameManager::Instance->State() == State::Loose) diedAt = Time::time();
  }
  round.harness.ClearJoystick();
  ASSERT_GE(leftAt, 0) << "never left the island";
  ASSERT_GE(diedAt, 0) << "never reached the death line";
  EXPECT_NEAR(diedAt - leftAt, 2.0f, 0.3f);
  round.harness.StepSeconds(1.1);  // the panel waits a second after the death
  EXPECT_TRUE(FindObjectOfType<Loose>()->panel->activeInHierarchy());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
