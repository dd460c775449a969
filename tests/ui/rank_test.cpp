// The rank ladder: worlds of five points, the trophies of the world, the lit dots, the debug lines
// and the theme change a new world brings.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/fx_manager.h"
#include "platform/core/game_object.h"
#include "platform/store/memory_settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "support/hud_scene.h"
#include "ui/rank.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::HudScene;

namespace {

struct RankCase {
  int points;
  std::vector<std::string> lines;  // debug lines, in order
  int litDots;                     // dots 0 to litDots - 1 are green
  const char* startTrophy;
  const char* endTrophy;  // empty: hidden
  int splashNum;          // 9: no theme change
};

void PrintTo(const RankCase& c, std::ostream* os) {
  *os << c.points << " points";
}

class RankLadder : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankLadder, ShowsTheWorldOfTheStoredPoints) {
  const RankCase& c = GetParam();
  auto store = std::make_shared<MemorySettingsStore>();
  store->SetInt("Rank", c.points);
  HudScene scene({}, {.store = store});
  FXManager::instance->splashNum = 9;
  auto sprite = [](const char* name) { return std::make_shared<Sprite>(name, 4, 4); };
  const auto bronze = sprite("bronze"), silver = sprite("silver"), gold = sprite("gold"),
             platinum = sprite("platinum"), grey = sprite("grey"), green = sprite("green");
  Engine& engine = scene.Engine();
  auto image = [&](const char* name, const std::shared_ptr<Sprite>& picture) -> Image& {
    auto& i = engine.CreateGameObject(name).AddComponent<Image>();
    i.sprite = picture.get();
    return i;
  };
  Image& start = image("StartTrophy", bronze);
  Image& end = image("EndTrophy", silver);
  auto& rank = engine.CreateGameObject("Rank").AddComponent<Rank>();
  rank.startTrophy = start;
  rank.endTrophy = end;
  rank.silverTrophySpr = silver.get();
  rank.goldTrophySpr = gold.get();
  rank.platinumTrophySpr = platinum.get();
  rank.greenDot = green.get();
  for (int i = 0; i < 5; ++i) rank.dotsImages.push_back(image("Dot", grey));
  scene.harness.Step();

  std::vector<std::string> lines;
  for (const std::string& line : scene.harness.Log()) {
    for (const char* key : {"world ", "levelIndex "}) {
      if (const auto at = line.find(key); at != std::string::npos) lines.push_back(line.substr(at));
    }
  }
  EXPECT_EQ(lines, c.lines);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rank.dotsImages[i]->sprite->name(), i < c.litDots ? "green" : "grey") << "dot " << i;
  }
  EXPECT_EQ(start.sprite->name(), c.startTrophy);
  if (std::string(c.endTrophy).empty()) {
    EXPECT_FALSE(end.gameObject().activeSelf());
  } else {
    EXPECT_TRUE(end.gameObject().activeSelf());
    EXPECT_EQ(end.sprite->name(), c.endTrophy);
  }
  EXPECT_EQ(FXManager::instance->splashNum, c.splashNum);
}

INSTANTIATE_TEST_SUITE_P(Points, RankLadder,
                         ::testing::Values(RankCase{0, {"world 0", "levelIndex 0"}, 1, "bronze", "silver", 9},
                                           RankCase{7, {"world 1", "levelIndex 2"}, 3, "silver", "gold", 1},
                                           RankCase{
                                               12, {"world 2", "levelIndex 2"}, 3, "gold", "platinum", 2},
                                           RankCase{17, {"world 3", "levelIndex 2"}, 3, "platinum", "", 0},
                                           RankCase{22, {"levelIndex 0"}, 1, "platinum", "", 9},
                                           RankCase{25, {}, 0, "platinum", "", 9}),
                         [](const auto& info) { return std::to_string(info.param.points) + "Points"; });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
