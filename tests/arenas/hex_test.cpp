// The sinking tile: what starts its cycle (the round running, the toucher's tag, resting or not),
// the cycle's states and timing, the sunk size, and the colour it comes to rest at.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "arenas/hex.h"
#include "core/events_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/harness.h"
#include "scenes/hex_floor.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

constexpr float kTop = 8.0f;
constexpr Color kWarning{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kTileColor{0.0f, 0.5f, 1.0f, 1.0f};

enum class State { Resting, Waiting, Sinking, Down, Rising };
const char* Name(State s) {
  constexpr const char* kNames[] = {"Resting", "Waiting", "Sinking", "Down", "Rising"};
  return kNames[static_cast<int>(s)];
}

// One tile of the scene's floor at the origin, the round's hub, and optionally a body resting on
// the tile's top.
struct TileScene {
  Harness harness;
  Ref<EventsManager> events;
  Ref<Hex> hex;
  Ref<GameObject> root;
  Ref<GameObject> toucher;  // tagged as asked; touches only when `body` is set
  Ref<Rigidbody> body;

  struct Options {
    Vector3 baseScale = Vector3::one();
    std::string tag = "Player";
    // A box resting on the tile, pulled by gravity, or held in place (kinematic) so that it keeps
    // touching the tile each time the tile comes back up.
    enum class Body { None, Falling, Held } body = Body::Falling;
    HarnessOptions harness{};
  };

  explicit TileScene(Options o) : harness(o.harness) {
    harness.RegisterScene(0, [this, o](Engine& engine) {
      events = engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
      scenes::HexFloorDef def{.top = kTop,
                              .speed = 1.25f,
                              .color = kWarning,
                              .materials = {std::make_shared<Material>("Top", kTileColor),
                                            std::make_shared<Material>("Outline", Color::black())}};
      const scenes::HexTile tile = scenes::BuildHexTile(engine, def, Vector3::zero());
      tile.root->transform().SetLocalScale(o.baseScale);
      hex = tile.hex;
      root = *tile.root;
      GameObject& other = engine.CreateGameObject("Toucher");
      other.SetTag(o.tag);
      toucher = other;
      if (o.body == Options::Body::None) return;
      // Its bottom a hair into the tile's top, so that it touches from the first step.
      const float top = kTop * o.baseScale.y;
      other.transform().SetPosition({0.0f, top + 0.245f, 0.0f});
      other.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
      auto& rb = other.AddComponent<Rigidbody>();
      rb.SetIsKinematic(o.body == Options::Body::Held);
      body = rb;
    });
    harness.LoadScene(0);
    harness.Step();
  }

  Vector3 scale() const { return root->transform().localScale(); }
  Color color() const { return hex->renderer->material()->color(); }
  // A touch by the toucher as the physics would report it, for states the body cannot reach.
  void Touch() {
    Collision collision;
    collision.gameObject = toucher.get();
    collision.transform = &toucher->transform();
    hex->OnCollisionStay(collision);
  }
};

// What a frame shows of the tile, given the scale it had the frame before.
State Classify(const Hex& hex, Vector3 scale, Vector3 before, bool hasSunk) {
  if (!hex.isDisappearing) return State::Resting;
  if (scale == hex.targetScale) return State::Down;
  if (scale.y < before.y) return State::Sinking;
  if (scale.y > before.y || hasSunk) return State::Rising;
  return State::Waiting;
}

struct Span {
  State state;
  int frames;
};

// Steps the scene until the tile has come back to rest (or the limit), as runs of states.
std::vector<Span> RunCycle(TileScene& scene, int limitFrames = 900) {
  std::vector<Span> spans;
  Vector3 before = scene.scale();
  bool hasSunk = false;
  for (int i = 0; i < limitFrames; ++i) {
    scene.harness.Step();
    const Vector3 now = scene.scale();
    const State s = Classify(*scene.hex, now, before, hasSunk);
    hasSunk = hasSunk || s == State::Down;
    before = now;
    if (spans.empty() || spans.back().state != s) {
      spans.push_back({s, 1});
    } else {
      ++spans.back().frames;
    }
    if (hasSunk && s == State::Resting) break;
  }
  return spans;
}

std::string Describe(const std::vector<Span>& spans) {
  std::string text;
  for (const Span& s : spans) text += std::string(Name(s.state)) + "x" + std::to_string(s.frames) + " ";
  return text;
}

TEST(HexCycle, WaitsSinksStaysDownAndRisesOnceWithWidthAndDepthKept) {
  const Vector3 base{1.2f, 1.5f, 0.8f};
  TileScene scene({.baseScale = base});
  // Resting on it before the round starts does nothing.
  scene.harness.StepSeconds(2.0);
  EXPECT_FALSE(scene.hex->isDisappearing);
  EXPECT_EQ(scene.scale(), base);

  scene.events->StartGame();
  const std::vector<Span> spans = RunCycle(scene);
  // The body has rested on it all along: the first step of the round starts the cycle.
  ASSERT_EQ(spans.size(), 5u) << Describe(spans);
  const State expected[] = {State::Waiting, State::Sinking, State::Down, State::Rising, State::Resting};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(spans[i].state, expected[i]) << Describe(spans);
  // 1 s at 60 frames a second; the sinking starts in the frame the wait ends.
  EXPECT_NEAR(spans[0].frames, 60, 1);
  // 0.975 of the resting height at 1.25 a second, in steps of speed x frame time.
  const int stepFrames = static_cast<int>(std::ceil((base.y - 0.025f * base.y) / (1.25f / 60.0f)));
  EXPECT_NEAR(spans[1].frames, stepFrames, 1);
  EXPECT_NEAR(spans[3].frames, stepFrames, 1);
  // A real number of seconds from 3 to 5, plus the frame in which Appear starts.
  EXPECT_GE(spans[2].frames, 3 * 60);
  EXPECT_LE(spans[2].frames, 5 * 60 + 2);
  EXPECT_EQ(scene.scale(), base);
}

TEST(HexCycle, SunkTileIsOneFortiethOfItsHeightWithWidthAndDepthKept) {
  const Vector3 base{1.2f, 1.5f, 0.8f};
  TileScene scene({.baseScale = base, .body = TileScene::Options::Body::None});
  scene.events->StartGame();
  scene.Touch();
  scene.harness.StepSeconds(2.5);
  EXPECT_EQ(scene.scale(), (Vector3{1.2f, 0.025f * 1.5f, 0.8f}));
  // The collider went down with it, as wide and as deep: rays from above meet its top at 2.5 % of
  // the resting top inside its corners along X and its flat sides along Z, and miss just
  // outside them.
  const float halfWidth = 1.2f * scenes::kHexTileRadius;
  const float halfDepth = 0.8f * scenes::kHexTileRadius * std::sqrt(3.0f) * 0.5f;
  struct Probe {
    float x, z;
    bool hits;
  };
  const Probe probes[] = {{halfWidth - 0.1f, 0, true},    {-(halfWidth - 0.1f), 0, true},
                          {halfWidth + 0.05f, 0, false},  {0, halfDepth - 0.1f, true},
                          {0, -(halfDepth - 0.1f), true}, {0, halfDepth + 0.05f, false}};
  for (const Probe& p : probes) {
    RaycastHit hit;
    const bool hits = Physics::Raycast({p.x, 20.0f, p.z}, Vector3::down(), hit);
    EXPECT_EQ(hits, p.hits) << p.x << ", " << p.z;
    if (hits) {
      EXPECT_NEAR(hit.point.y, 0.025f * 1.5f * kTop, 0.02f) << p.x << ", " << p.z;
    }
  }
}

// ---- What starts the cycle: the round's notifications and the toucher's tag.

enum class Event { Start, Win };
struct TriggerCase {
  const char* name;
  const char* tag;
  std::vector<Event> events;
  bool sinks;
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
  *out << c.name;
}

class HexTrigger : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(HexTrigger, OnlyPlayersAndBotsWhileTheRoundRuns) {
  const TriggerCase& c = GetParam();
  TileScene scene({.tag = c.tag});
  scene.harness.StepSeconds(0.5);
  for (Event e : c.events) {
    if (e == Event::Start) scene.events->StartGame();
    if (e == Event::Win) scene.events->Win();
  }
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(scene.hex->isDisappearing, c.sinks);
  EXPECT_EQ(scene.hex->gameStarted, !c.events.empty() && c.events.back() == Event::Start);
}

INSTANTIATE_TEST_SUITE_P(
    , HexTrigger,
    ::testing::Values(TriggerCase{"Player", "Player", {Event::Start}, true},
                      TriggerCase{"Bot", "Bot", {Event::Start}, true},
                      TriggerCase{"LowerCasePlayer", "player", {Event::Start}, false},
                      TriggerCase{"Bots", "Bots", {Event::Start}, false},
                      TriggerCase{"Untagged", "Untagged", {Event::Start}, false},
                      TriggerCase{"HexOnHex", "Hex", {Event::Start}, false},
                      TriggerCase{"BeforeTheStart", "Player", {}, false},
                      TriggerCase{"AfterTheWin", "Player", {Event::Start, Event::Win}, false},
                      TriggerCase{"NextRound", "Player", {Event::Start, Event::Win, Event::Start}, true}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// ---- A touch while the tile is not resting changes nothing.

struct BusyCase {
  const char* name;
  State state;
};

void PrintTo(const BusyCase& c, std::ostream* out) {
  *out << c.name;
}

class HexBusy : public ::testing::TestWithParam<BusyCase> {};

// The frame-by-frame trace of a cycle started at frame 0, with touches in every frame of `touchIn`.
std::vector<std::string> Trace(std::optional<State> touchIn) {
  TileScene scene({.body = TileScene::Options::Body::None});
  scene.events->StartGame();
  scene.Touch();
  std::vector<std::string> trace;
  Vector3 before = scene.scale();
  bool hasSunk = false;
  for (int frame = 0; frame < 600; ++frame) {
    scene.harness.Step();
    const Vector3 now = scene.scale();
    const State s = Classify(*scene.hex, now, before, hasSunk);
    hasSunk = hasSunk || s == State::Down;
    before = now;
    if (touchIn && s == *touchIn) scene.Touch();
    const Color c = scene.hex->startColor;
    trace.push_back(fmt::format("{} {:.6f} {:.6f} {:.6f} {:.6f}", Name(s), now.y, c.r, c.g, c.b));
  }
  return trace;
}

TEST_P(HexBusy, TouchesStartNoSecondCycleAndKeepTheCapturedColour) {
  const std::vector<std::string> untouched = Trace(std::nullopt);
  const std::vector<std::string> touched = Trace(GetParam().state);
  // The touched run went through the state at all, and then exactly as the untouched one.
  bool reached = false;
  for (const std::string& line : untouched) reached = reached || line.starts_with(Name(GetParam().state));
  ASSERT_TRUE(reached);
  ASSERT_EQ(touched.size(), untouched.size());
  for (std::size_t i = 0; i < touched.size(); ++i) ASSERT_EQ(touched[i], untouched[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(, HexBusy,
                         ::testing::Values(BusyCase{"Waiting", State::Waiting},
                                           BusyCase{"Sinking", State::Sinking}, BusyCase{"Down", State::Down},
                                           BusyCase{"Rising", State::Rising}),
                         [](const ::testing::TestParamInfo<BusyCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- The colour: faded while the cycle runs, reset while rising, resting blended once.

Color Toward(Color from, Color to, double share) {
  return Color::LerpUnclamped(from, to, static_cast<float>(share));
}
void ExpectColorNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

struct ColourCase {
  const char* name;
  int cycles;
  double share;  // of the way from the first colour toward the warning colour
};

void PrintTo(const ColourCase& c, std::ostream* out) {
  *out << c.name;
}

class HexColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(HexColour, EachFullCycleRestsOneBlendCloserToTheWarning) {
  const ColourCase& c = GetParam();
  // One physics step per frame: a tile that comes back under a standing body is touched again in
  // the very next frame.
  HarnessOptions options;
  options.frameSeconds = 0.02;
  TileScene scene({.body = TileScene::Options::Body::Held, .harness = options});
  scene.events->StartGame();
  int cycles = 0;
  bool was = false;
  std::int64_t clearedAt = -1;
  for (int frame = 0; frame < 60 * 50 * c.cycles && cycles <= c.cycles; ++frame) {
    scene.harness.Step();
    const bool now = scene.hex->isDisappearing;
    if (was && !now) {
      clearedAt = frame;
      // At rest: the captured colour, blended once.
      ++cycles;
      ExpectColorNear(scene.color(), Toward(kTileColor, kWarning, 1.0 - std::pow(0.875, cycles)));
    }
    if (!was && now && clearedAt >= 0) {
      EXPECT_EQ(frame, clearedAt + 1) << "the held body starts the next cycle at once";
      if (cycles == c.cycles) break;
    }
    was = now;
  }
  ASSERT_EQ(cycles, c.cycles);
  ExpectColorNear(scene.hex->startColor, Toward(kTileColor, kWarning, c.share));
}

INSTANTIATE_TEST_SUITE_P(
    , HexColour, ::testing::Values(ColourCase{"OneCycle", 1, 0.125}, ColourCase{"TenCycles", 10, 0.7369}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(HexFade, FadesEveryFrameAndShowsTheCapturedColourWhileRising) {
  TileScene scene({.body = TileScene::Options::Body::None});
  scene.events->StartGame();
  scene.Touch();
  scene.harness.Step(60);
  ExpectColorNear(scene.color(), Toward(kTileColor, kWarning, 1.0 - std::pow(0.875, 60)));
  // Each rising frame blends once and then goes back to the colour captured at the touch.
  bool hasSunk = false;
  float before = scene.scale().y;
  for (int frame = 0; frame < 600; ++frame) {
    scene.harness.Step();
    hasSunk = hasSunk || scene.scale() == scene.hex->targetScale;
    if (hasSunk && scene.scale().y > before) break;
    before = scene.scale().y;
  }
  ASSERT_TRUE(hasSunk);
  ASSERT_LT(scene.scale().y, scene.hex->baseScale.y);
  ExpectColorNear(scene.color(), kTileColor);
}

TEST(HexFade, EachTileFadesItsOwnCopy) {
  Harness harness;
  Ref<Hex> touched;
  Ref<Hex> other;
  auto shared = std::make_shared<Material>("Shared Top", kTileColor);
  Ref<GameObject> player;
  harness.RegisterScene(0, [&](Engine& engine) {
    engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
    scenes::HexFloorDef def{.color = kWarning, .materials = {shared, std::make_shared<Material>("Outline")}};
    touched = scenes::BuildHexTile(engine, def, {0, 0, 0}).hex;
    other = scenes::BuildHexTile(engine, def, {5, 0, 0}).hex;
    player = engine.CreateGameObject("Player");
    player->SetTag("Player");
  });
  harness.LoadScene(0);
  harness.Step();
  EventsManager::instance->StartGame();
  Collision collision;
  collision.gameObject = player.get();
  touched->OnCollisionStay(collision);
  harness.StepSeconds(0.5);
  EXPECT_NE(touched->renderer->material()->color(), kTileColor);
  EXPECT_EQ(other->renderer->MaterialFor(0)->color(), kTileColor);
  EXPECT_EQ(shared->color(), kTileColor);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
