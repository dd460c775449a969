// The hidden-path bridge: the grid and its path over many seeds and sizes, the path's timing, what
// a step does to a tile, the contact that reports a landing, and the hint shake.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "arenas/tile.h"
#include "arenas/tile_step.h"
#include "arenas/tiles.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/transform.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/testing/harness.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

constexpr Color kPlain{0.8f, 0.7f, 1.0f, 1.0f};
constexpr Color kSafe{0.2f, 0.8f, 0.3f, 1.0f};

Prefab BareTile() {
  return {"Bare tile", [](Engine& engine) -> GameObject& {
            GameObject& root = engine.CreateGameObject("Bare tile");
            auto& tile = root.AddComponent<Tile>();
            tile.colors = {kPlain};
            tile.safeTile = kSafe;
            return root;
          }};
}

// A grid on its own, turned before start as the arena turns it.
struct GridScene {
  static constexpr Vector3 kOrigin{2, 5, -3};
  static constexpr float kOffset = 1.5f;
  Harness harness;
  Ref<Tiles> tiles;
  double startedAt = 0;

  GridScene(int rows, int columns, std::uint64_t seed, double frameSeconds = 0.05)
      : harness(HarnessOptions{.seed = seed, .frameSeconds = frameSeconds}) {
    harness.RegisterScene(0, [this, rows, columns](Engine& engine) {
      GameObject& grid = engine.CreateGameObject("Tiles");
      grid.transform().SetPosition(kOrigin);
      grid.transform().SetEulerAngles({-90, 0, -90});
      auto& t = grid.AddComponent<Tiles>();
      t.rows = rows;
      t.columns = columns;
      t.offset = kOffset;
      t.tilePrefab = BareTile();
      tiles = t;
    });
    harness.LoadScene(0);
    harness.Step();  // Start: the grid, the path's first cell and its first step
    startedAt = harness.Engine().timeState().time;
  }
  // Steps until the path is complete; the game time it took from start.
  double Complete(int limitFrames = 100000) {
    for (int i = 0; i < limitFrames && !tiles->pathComplete; ++i) harness.Step();
    return harness.Engine().timeState().time - startedAt;
  }
};

bool Has(const std::vector<GridCell>& cells, GridCell cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

TEST(TilesTest, EveryPathIsOneSimpleStripFromRowZeroToTheFarRow) {
  struct Size {
    int rows;
    int columns;
  };
  const Size sizes[] = {{2, 7}, {3, 7}, {6, 8}, {10, 7}, {10, 9}, {14, 12}};
  for (const Size size : sizes) {
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
      GridScene scene(size.rows, size.columns, seed);
      scene.Complete();
      const Tiles& t = *scene.tiles;
      const std::string what = fmt::format("{} x {}, seed {}", size.rows, size.columns, seed);
      ASSERT_TRUE(t.pathComplete) << what;
      const std::vector<GridCell>& path = t.paths;
      ASSERT_GE(path.size(), 2u) << what;
      EXPECT_EQ(path[0].x, 0) << what;
      EXPECT_EQ(path[1], (GridCell{1, path[0].y})) << what << ": the first step goes straight ahead";
      EXPECT_EQ(path.back().x, size.rows - 1) << what;
      for (std::size_t i = 0; i < path.size(); ++i) {
        const GridCell c = path[i];
        EXPECT_TRUE(c.x >= 0 && c.x < size.rows && c.y >= 0 && c.y < size.columns) << what;
        EXPECT_FALSE(std::find(path.begin(), path.begin() + static_cast<long>(i), c) !=
                     path.begin() + static_cast<long>(i))
            << what << ": visits (" << c.x << ", " << c.y << ") twice";
        if (i + 1 < path.size()) {
          const GridCell n = path[i + 1];
          const bool neighbour = (n.x == c.x + 1 && n.y == c.y) || (n.x == c.x && std::abs(n.y - c.y) == 1);
          EXPECT_TRUE(neighbour) << what << ": a jump from (" << c.x << ", " << c.y << ") to (" << n.x << ", "
                                 << n.y << ")";
          EXPECT_LT(c.x, size.rows - 1) << what << ": the path goes on past the far row";
        }
      }
      for (int r = 0; r + 1 < size.rows; ++r) {
        for (int c = 0; c + 1 < size.columns; ++c) {
          const bool block = Has(path, {r, c}) && Has(path, {r + 1, c}) && Has(path, {r, c + 1}) &&
                             Has(path, {r + 1, c + 1});
          EXPECT_FALSE(block) << what << ": a 2 x 2 block at (" << r << ", " << c << ")";
        }
      }
      // The tiles know whether they are on it, and nothing else marks them.
      for (int r = 0; r < size.rows; ++r) {
        for (int c = 0; c < size.columns; ++c) {
          const Tile* tile =
              t.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->GetComponent<Tile>();
          ASSERT_NE(tile, nullptr);
          EXPECT_EQ(tile->isTileOnPath, Has(path, {r, c})) << what << " at (" << r << ", " << c << ")";
        }
      }
      // A finished path stays as it is.
      const std::size_t length = path.size();
      scene.harness.StepSeconds(1);
      EXPECT_EQ(t.paths.size(), length) << what;
    }
  }
}

TEST(TilesTest, TheGridIsNamedTaggedLayeredAndLaidFlatAlongWorldXAndZ) {
  GridScene scene(4, 9, 7);
  const Tiles& t = *scene.tiles;
  ASSERT_EQ(t.tiles.size(), 4u);
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(t.tiles[static_cast<std::size_t>(r)].size(), 9u);
    for (int c = 0; c < 9; ++c) {
      const GameObject& tile = *t.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      EXPECT_EQ(tile.name(), fmt::format("X: {} Y: {}", r, c));
      EXPECT_TRUE(tile.CompareTag("Tile"));
      EXPECT_EQ(tile.layer(), 8);
      EXPECT_EQ(tile.transform().parent(), &t.transform());
      const Vector3 at = tile.transform().position();
      EXPECT_NEAR(at.x, GridScene::kOrigin.x + GridScene::kOffset * static_cast<float>(r), 1e-4f)
          << tile.name();
      EXPECT_NEAR(at.z, GridScene::kOrigin.z + GridScene::kOffset * static_cast<float>(c), 1e-4f)
          << tile.name();
      EXPECT_LE(std::abs(at.y - GridScene::kOrigin.y), 0.05f + 1e-4f) << tile.name();
      EXPECT_NEAR(Quaternion::Angle(tile.transform().rotation(), Quaternion::identity()), 0, 0.01f)
          << tile.name();
    }
  }
  EXPECT_EQ(t.tiles[0][0]->name(), "X: 0 Y: 0");
  EXPECT_EQ(t.tiles[3][8]->name(), "X: 3 Y: 8");
  ASSERT_EQ(t.startingTiles.size(), 7u);
  for (std::size_t c = 0; c < 7; ++c) EXPECT_EQ(t.startingTiles[c].get(), t.tiles[0][c].get());
}

// One step at start and one every 0.1 s: a path of n cells is complete 0.1 x (n - 2) s after start.
TEST(TilesTest, APathOfNCellsIsCompleteATenthOfASecondTimesNMinusTwoAfterStart) {
  constexpr double kFrame = 0.001;
  struct Case {
    int rows;
    int columns;
    std::uint64_t seed;
  };
  for (const Case c : {Case{2, 7, 1}, Case{5, 7, 2}, Case{10, 9, 3}, Case{10, 8, 4}}) {
    GridScene scene(c.rows, c.columns, c.seed, kFrame);
    const double took = scene.Complete();
    const double n = static_cast<double>(scene.tiles->paths.size());
    // Each wait ends on the first frame at or past its end.
    EXPECT_GE(took, 0.1 * (n - 2) - 1e-9) << c.rows << " x " << c.columns;
    EXPECT_LE(took, 0.1 * (n - 2) + kFrame * (n - 1) + 1e-9) << c.rows << " x " << c.columns;
  }
}

struct TileFixture {
  Harness harness;
  Ref<Tile> tile;
  Ref<GameObject> parent;
  explicit TileFixture(bool onPath, std::uint64_t seed = 1) : harness(HarnessOptions{.seed = seed}) {
    harness.RegisterScene(0, [this, onPath](Engine& engine) {
      // Under a grid turned as the arena turns it, so that local and world axes differ.
      GameObject& grid = engine.CreateGameObject("Tiles");
      grid.transform().SetEulerAngles({-90, 0, -90});
      parent = grid;
      GameObject& object = Instantiate(BareTile());
      object.transform().SetParent(&grid.transform(), false);
      object.transform().SetLocalPosition({1, 2, 3});
      tile = *object.GetComponent<Tile>();
      tile->isTileOnPath = onPath;
    });
    harness.LoadScene(0);
    harness.Step();
  }
};

TEST(TileTest, StepsKeepAPathTileSafeAndTakeAnyOtherTileAwayAtOnce) {
  struct Case {
    const char* name;
    bool onPath;
    int steps;
    bool active;
    bool safe;
  };
  const Case cases[] = {
      {"path tile, one step", true, 1, true, true},
      {"path tile, two steps", true, 2, true, true},
      {"off-path tile, one step", false, 1, false, false},
  };
  for (const Case& c : cases) {
    TileFixture scene(c.onPath);
    for (int i = 0; i < c.steps; ++i) {
      scene.tile->TileTouched();
      scene.harness.Step();
    }
    EXPECT_EQ(scene.tile->gameObject().activeSelf(), c.active) << c.name;
    EXPECT_EQ(scene.tile->isSafe, c.safe) << c.name;
    const auto log = scene.harness.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Player on tile!"), c.steps) << c.name;
  }
}

// The shake's local positions under a turned grid: within `mag` along local x and z, never along y,
// back exactly at rest when it ends; then again every `delay` seconds, 15 to 44 s apart.
TEST(TileTest, OnlyOffPathTilesShakeWithinTheirReachAndComeBackToRest) {
  for (const bool onPath : {true, false}) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      TileFixture scene(onPath, seed);
      const Vector3 rest = scene.tile->transform().localPosition();
      scene.tile->StartShake();
      std::vector<double> starts;
      bool was = false;
      double started = 0;
      float reachX = 0;
      float reachZ = 0;
      for (int frame = 0; frame < 60 * 100; ++frame) {
        const bool shaking = scene.tile->tileShaked;
        const Vector3 at = scene.tile->transform().localPosition();
        const double now = scene.harness.Engine().timeState().time;
        if (shaking && !was) {
          starts.push_back(now);
          started = now;
        }
        if (!shaking && was) {
          EXPECT_EQ(at, rest) << "seed " << seed << ": not back at rest";
          // 0.15 to 0.25 s, counted in whole frames.
          EXPECT_LE(now - started, 0.25 + 2.0 / 60) << "seed " << seed;
          EXPECT_GE(now - started, 0.15) << "seed " << seed;
        }
        EXPECT_FLOAT_EQ(at.y, rest.y) << "seed " << seed;
        reachX = std::max(reachX, std::abs(at.x - rest.x));
        reachZ = std::max(reachZ, std::abs(at.z - rest.z));
        was = shaking;
        scene.harness.Step();
      }
      if (onPath) {
        EXPECT_TRUE(starts.empty()) << "a path tile shook";
        EXPECT_EQ(reachX + reachZ, 0);
        continue;
      }
      EXPECT_LE(reachX, 0.15f + 1e-5f) << "seed " << seed;
      EXPECT_LE(reachZ, 0.15f + 1e-5f) << "seed " << seed;
      EXPECT_GT(reachX + reachZ, 0.02f) << "seed " << seed << ": no visible shake";
      // The first at once, then one per period, the period the same each time.
      ASSERT_GE(starts.size(), 3u) << "seed " << seed;
      EXPECT_LE(starts[0], 1.0 / 60 + 1e-9);
      const double period = starts[1] - starts[0];
      EXPECT_GE(period, 15 - 0.02) << "seed " << seed;
      EXPECT_LE(period, 44 + 0.02) << "seed " << seed;
      EXPECT_NEAR(std::round(period), period, 0.02) << "seed " << seed << ": a whole number of seconds";
      EXPECT_NEAR(starts[2] - starts[1], period, 0.02) << "seed " << seed;
    }
  }
}

// A capsule body moved a fixed amount every physics step, as a character's controller moves it.
class Mover : public Behaviour {
 public:
  Vector3 velocity;
  void FixedUpdate() override {
    if (auto* body = GetComponent<CharacterController>()) body->Move(velocity * 0.02f);
  }
};

struct StepFixture {
  Harness harness;
  Ref<Tile> tile;
  Ref<GameObject> character;
  StepFixture(bool onPath, const std::string& tag, Vector3 from, Vector3 velocity) {
    harness.RegisterScene(0, [=, this](Engine& engine) {
      GameObject& object = Instantiate(BareTile());
      // A tall tile: its top at 0, its sides two units deep.
      auto& box = object.AddComponent<BoxCollider>();
      box.SetSize({1.5f, 2, 1.5f});
      box.SetCenter({0, -1, 0});
      object.AddComponent<TileStep>();
      tile = *object.GetComponent<Tile>();
      tile->isTileOnPath = onPath;
      GameObject& body = engine.CreateGameObject("Character");
      body.SetTag(tag);
      body.transform().SetPosition(from);
      auto& capsule = body.AddComponent<CharacterController>();
      capsule.SetRadius(0.4f);
      capsule.SetHeight(1.1f);
      body.AddComponent<Mover>().velocity = velocity;
      character = body;
    });
    harness.LoadScene(0);
  }
  long Touches() const {
    const auto log = harness.Log();
    return std::count(log.begin(), log.end(), "Player on tile!");
  }
};

TEST(TileStepTest, ALandingFromAboveByAPlayerOrABotTellsTheTileOnce) {
  struct Case {
    const char* name;
    std::string tag;
    Vector3 from;
    Vector3 velocity;
    long touches;
  };
  const Vector3 above{0, 1.5f, 0};
  const Vector3 down{0, -3, 0};
  const Case cases[] = {
      {"a player landing", "Player", above, down, 1},
      {"a bot landing", "Bot", above, down, 1},
      {"an untagged body landing", "Untagged", above, down, 0},
      // Walking into the side, its feet well below the top: a body falling past a tile.
      {"a player against the side", "Player", {-2, -1.1f, 0}, {3, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    StepFixture scene(true, c.tag, c.from, c.velocity);
    // Standing on it (or pushing against it) for two seconds is still one landing.
    scene.harness.StepSeconds(2);
    EXPECT_EQ(scene.Touches(), c.touches) << c.name;
    EXPECT_EQ(scene.tile->isSafe, c.touches > 0) << c.name;
  }
}

TEST(TileStepTest, EachNewLandingCountsAndAWrongTileGoesUnderTheFirst) {
  {
    StepFixture scene(true, "Player", {0, 1.5f, 0}, {0, -3, 0});
    scene.harness.StepSeconds(1);
    ASSERT_EQ(scene.Touches(), 1);
    // Lifted clear and dropped again: a second landing, and the tile stays, lit.
    scene.character->transform().SetPosition({0, 1.5f, 0});
    scene.harness.StepSeconds(1);
    EXPECT_EQ(scene.Touches(), 2);
    EXPECT_TRUE(scene.tile->gameObject().activeSelf());
    EXPECT_TRUE(scene.tile->isSafe);
  }
  {
    StepFixture scene(false, "Bot", {0, 1.5f, 0}, {0, -3, 0});
    scene.harness.StepSeconds(2);
    EXPECT_EQ(scene.Touches(), 1);
    EXPECT_FALSE(scene.tile->gameObject().activeSelf());
    // Nothing holds the body up any more.
    EXPECT_LT(scene.character->transform().position().y, -2);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
