// The tip-toe brain on a small sinking floor: the walk-in, the choice of a live tile and a goal on
// it, the steering it hands to its body, and the suicide timer that turns it away from the centre.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/ai_tip_toe.h"
#include "brain_floor.h"
#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "scenes/bot_brains.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using namespace brain_floor;

namespace {

struct TileAt {
  float x, z;
  bool vanishing = false;
  float height = 1;
  bool withHex = true;
};

struct Setup {
  int rank = 0;
  float suicideTimer = 100;
  float startTimer = 0;
  // Long enough that the body's axes change only at the round start, unless a test wants more.
  float searchDelay = 100;
  float searchRadius = 6;
  float searchAngle = 120;
  float speed = 0;
  float yaw = 0;
  Vector3 center{0, 0, 20};
  std::vector<TileAt> tiles{};
};

// The player's rank points, the centre, the tiles and one bot at (0, 0) on the floor.
struct TipToeFloor {
  Harness harness;
  EventsManager* hub = nullptr;
  GameObject* bot = nullptr;
  Controls* body = nullptr;
  AITipToe* brain = nullptr;
  std::vector<Hex*> tiles;
  std::vector<Transform*> tileColliders;

  explicit TipToeFloor(const Setup& s) {
    harness.Store().SetInt("Rank", s.rank);
    harness.RegisterScene(0, [&](Engine& engine) {
      hub = &AddHub(engine);
      // Only its stored preferences count here.
      engine.CreateGameObject("GameManager").AddComponent<GameManager>().SetEnabled(false);
      GameObject& center = engine.CreateGameObject("middle");
      center.SetTag("Center");
      center.transform().SetPosition(s.center);
      for (const TileAt& t : s.tiles) {
        GameObject& tile = AddTile(engine, t.x, t.z, t.height, t.withHex);
        tiles.push_back(tile.GetComponent<Hex>());
        tileColliders.push_back(&tile.transform());
      }
      bot = &AddBot(engine, 0, 0, s.yaw, s.speed);
      body = bot->GetComponent<Controls>();
      brain = &bot->AddComponent<AITipToe>();
      brain->ground = Feet(*bot);
      brain->hexMask = kTiles;
      brain->searchDelay = s.searchDelay;
      brain->searchRadius = s.searchRadius;
      brain->searchAngle = s.searchAngle;
      brain->startTimer = s.startTimer;
      brain->suicideTimer = s.suicideTimer;
    });
    harness.LoadScene(0);
    harness.Step();
    for (std::size_t i = 0; i < s.tiles.size(); ++i) {
      if (tiles[i]) tiles[i]->isDisappearing = s.tiles[i].vanishing;
    }
  }
  void StartRound() { hub->StartGame(); }
  Vector3 Axes() const { return {body->Horizontal, 0, body->Vertical}; }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(Vector3::Distance(actual, expected), 0, tolerance)
      << what << ": " << actual << " vs " << expected;
}

TEST(TipToeBrain, TheSuicideTimerStartsFromItsValueRaisedByTheRankPoints) {
  struct Case {
    float start;
    int rank;
    float expected;
  };
  const Case cases[] = {
      {5, 9, 14}, {5, 10, 1000}, {0, 0, 0}, {14.5f, 0, 14.5f}, {0, 15, 1000}, {-4, 3, -1}, {20, 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " + " << c.rank << " rank points");
    TipToeFloor floor({.rank = c.rank, .suicideTimer = c.start, .center = {3, 1, 7}});
    // The body would let itself move at the round start too; here only the brain does.
    floor.hub->OnGameStart.UnsubscribeAll(Listener::Of(floor.body, &Controls::OnGameStarted));
    floor.harness.StepSeconds(0.5);
    EXPECT_FALSE(floor.brain->canMove);
    EXPECT_FALSE(floor.body->canMove);
    EXPECT_FLOAT_EQ(floor.brain->suicideTimer, c.start) << "nothing runs before the round";

    floor.StartRound();
    EXPECT_FLOAT_EQ(floor.brain->suicideTimer, c.expected);
    EXPECT_EQ(floor.brain->hexCenter, (Vector3{3, 1, 7}));
    EXPECT_TRUE(floor.brain->canMove);
    EXPECT_TRUE(floor.body->canMove);
  }
}

// The arena's start values: fewer bots give up as the player wins rounds, none from eight points.
TEST(TipToeBrain, TheArenasBotsGiveUpLessAsThePlayerRanksUp) {
  struct Case {
    int rank;
    int givingUp;
  };
  for (const Case c : {Case{0, 2}, Case{2, 2}, Case{3, 1}, Case{7, 1}, Case{8, 0}, Case{40, 0}}) {
    int givingUp = 0;
    for (std::size_t spawn = 0; spawn < 11; ++spawn) {
      TipToeFloor floor({.rank = c.rank, .suicideTimer = scenes::TipToeSuicideTimer(spawn)});
      floor.StartRound();
      givingUp += floor.brain->suicideTimer < AITipToe::kNeverGiveUpTimer;
    }
    EXPECT_EQ(givingUp, c.givingUp) << c.rank << " rank points";
  }
}

TEST(TipToeBrain, WalksInByDisplacementAlongItsFacingWithTheAxesAtZero) {
  // Facing +X at 3 units a second for one second; a live tile straight ahead waits for the search.
  TipToeFloor floor({.startTimer = 1, .speed = 3, .yaw = 90, .tiles = {{6, 0}}});
  const Vector3 start = floor.bot->transform().position();
  floor.harness.StepSeconds(0.5);
  ExpectNear(floor.bot->transform().position(), start, 1e-6f, "before the round");

  floor.StartRound();
  for (int frame = 0; frame < 30; ++frame) {
    floor.harness.Step();
    ASSERT_EQ(floor.Axes(), Vector3::zero()) << "frame " << frame;
  }
  ExpectNear(floor.bot->transform().position(), start + Vector3{1.5f, 0, 0}, 1e-3f, "half way in");
  EXPECT_FALSE(floor.brain->closestTile) << "no search during the walk-in";

  // The walk stops with the timer; from then on only the body moves the bot.
  floor.harness.StepSeconds(0.55);
  const Vector3 walkedIn = floor.bot->transform().position();
  EXPECT_NEAR(walkedIn.x - start.x, 3, 3.0f / 60 + 1e-3f);
  EXPECT_TRUE(floor.brain->closestTile) << "searching after the walk-in";
  floor.harness.StepSeconds(1);
  ExpectNear(floor.bot->transform().position(), walkedIn, 1e-6f, "after the walk-in, with the axes at zero");
}

TEST(TipToeBrain, ChoosesTheNearestLiveTileAndTheLaterOfEqualOnes) {
  struct Case {
    const char* name;
    std::vector<TileAt> tiles{};
    int chosen;  // index into the tiles, -1 for none
  };
  const Case cases[] = {
      {"the nearer of two", {{0, 5}, {1, 3}}, 1},
      {"equal distances: the later", {{-2, 3}, {2, 3}}, 1},
      {"equal distances, the other way round", {{2, 3}, {-2, 3}}, 1},
      {"a vanishing tile, alone", {{0, 3, true}}, -1},
      {"a nearer vanishing tile", {{0, 2, true}, {0, 4}}, 1},
      {"a nearer collider without a tile", {{0, 2, false, 1, false}, {0, 4}}, 1},
      {"behind the bot", {{0, -3}}, -1},
      {"beyond the search radius", {{0, 7.5f}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TipToeFloor floor({.tiles = c.tiles});
    floor.StartRound();
    floor.harness.StepSeconds(0.5);
    if (c.chosen < 0) {
      EXPECT_FALSE(floor.brain->closestTile);
      EXPECT_EQ(floor.brain->directionToMove, Vector3::zero());
      EXPECT_TRUE(floor.brain->safeTiles.empty());
      continue;
    }
    ASSERT_TRUE(floor.brain->closestTile);
    EXPECT_EQ(floor.brain->closestTile.get(), floor.tileColliders[std::size_t(c.chosen)]);
  }
}

TEST(TipToeBrain, AimsAtARandomPointOfTheTileAtTheHeightOfItsFeet) {
  // A tall tile whose collider reaches far below the floor.
  TipToeFloor floor({.tiles = {{0.5f, 5, false, 9}}});
  floor.StartRound();
  const Bounds box = floor.tileColliders[0]->GetComponent<Collider>()->bounds();
  float lowest = box.max().y;
  float highest = box.min().y;
  for (int frame = 0; frame < 60; ++frame) {
    floor.harness.Step();
    const Vector3 p = floor.brain->randomPoint;
    ASSERT_TRUE(box.Contains(p)) << p << " outside " << box;
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    const Vector3 at = floor.bot->transform().position();
    const Vector3 goal{p.x, Feet(*floor.bot).position().y, p.z};
    ExpectNear(floor.brain->directionToMove, (goal - at).normalized(), 1e-5f,
               "toward the goal at foot height");
  }
  EXPECT_GT(highest - lowest, 5) << "the drawn points use the tile's whole height";
}

TEST(TipToeBrain, SteersTowardItsGoalEverySearchDelayUntilTheSuicideTimerRunsOut) {
  struct Case {
    const char* name;
    float suicideTimer;
    int rank;
    bool outward;
  };
  const Case cases[] = {
      {"out of time after the first frame", 0, 0, true},
      {"out of time during the walk-in", 0.2f, 0, true},
      {"the rank points keep it going", 0, 20, false},
      {"time to spare", 30, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The centre lies ahead and to the right; the tiles are ahead.
    TipToeFloor floor({.rank = c.rank,
                       .suicideTimer = c.suicideTimer,
                       .startTimer = 0.5f,
                       .searchDelay = 0.3f,
                       .speed = 2,
                       .center = {6, 0, 10},
                       .tiles = {{0, 3}, {1, 4}, {-1, 4}}});
    floor.StartRound();
    // The round start hands the body zero axes: no goal has been drawn.
    EXPECT_EQ(floor.Axes(), Vector3::zero());
    floor.harness.StepSeconds(0.45);
    ASSERT_EQ(floor.brain->directionToMove, Vector3::zero()) << "still walking in";
    floor.harness.StepSeconds(0.1);
    const Vector3 at = floor.bot->transform().position();
    const Vector3 direction = floor.brain->directionToMove;
    ASSERT_NE(direction, Vector3::zero());
    if (c.outward) {
      ExpectNear(direction, (at - Vector3{6, 0, 10}).normalized(), 1e-5f, "away from the centre");
      EXPECT_FALSE(floor.brain->closestTile) << "the turn records no tile";
      EXPECT_TRUE(floor.brain->safeTiles.empty());
    } else {
      EXPECT_EQ(floor.brain->closestTile.get(), floor.tileColliders[0]);
      EXPECT_GT(direction.z, 0.5f) << "toward the tile";
    }
    // The next steering step hands the body what the search decided, x and z as they are.
    floor.harness.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(floor.brain->decidedDir.x, floor.body->Horizontal);
    EXPECT_FLOAT_EQ(floor.brain->decidedDir.y, floor.body->Vertical);
    if (c.outward) {
      EXPECT_FLOAT_EQ(floor.body->Horizontal, direction.x);
      EXPECT_FLOAT_EQ(floor.body->Vertical, direction.z);
      EXPECT_LT(floor.body->Vertical, 0) << "out, away from the centre";
    } else {
      EXPECT_GT(floor.body->Vertical, 0.5f) << "on, toward the tiles";
    }
  }
}

TEST(TipToeBrain, DirectionsOfAnglesFollowTheBotsYawUnlessGlobal) {
  TipToeFloor floor({.yaw = 90});
  ExpectNear(floor.brain->DirFromAngle(0, false), {1, 0, 0}, 1e-5f, "ahead of a bot facing +X");
  ExpectNear(floor.brain->DirFromAngle(90, false), {0, 0, -1}, 1e-5f, "its right");
  ExpectNear(floor.brain->DirFromAngle(0, true), {0, 0, 1}, 1e-5f, "the world's ahead");
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
