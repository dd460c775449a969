// The scenery animators: the bobbing of AnimateObject (from the bottom, one cycle per 1/moveSpeed
// s, its phase wrapped), its turn per second of frame time, the coins' and fans' jittering spins,
// the signs' ping-pong, the swing, and the terrain's random texture.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/testing/harness.h"
#include "scenery/animate_object.h"
#include "scenery/cash_spin.h"
#include "scenery/frame_fans.h"
#include "scenery/side_sign_anim.h"
#include "scenery/terrain_color_randomizer.h"
#include "scenery/test.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

// A harness whose scene 1 is what `build` makes, loaded.
std::unique_ptr<Harness> SceneOf(const std::function<void(Engine&)>& build, HarnessOptions options = {}) {
  auto harness = std::make_unique<Harness>(options);
  harness->RegisterScene(1, build);
  harness->LoadScene(1);
  return harness;
}

// A sign on a post (the bobbing object) and the prop it turns, standing apart, so that which of the
// two moves and which turns shows.
struct BobRig {
  std::unique_ptr<Harness> harness;
  Ref<GameObject> sign;
  Ref<GameObject> prop;
  Ref<AnimateObject> animate;
};

BobRig MakeBobRig(bool rotate, bool move, double frameSeconds = 1.0 / 60.0) {
  BobRig rig;
  rig.harness = SceneOf(
      [&](Engine& engine) {
        GameObject& sign = engine.CreateGameObject("Sign");
        sign.transform().SetPosition({-5, 9, 1});
        GameObject& prop = engine.CreateGameObject("Prop");
        prop.transform().SetPosition({2, 3, 4});
        prop.transform().SetEulerAngles({0, 90, 0});
        auto& a = sign.AddComponent<AnimateObject>();
        a.Obj = prop;
        a.rotate = rotate;
        a.rotateSpeed = 90;
        a.move = move;
        a.moveSpeed = 1;
        a.range = 0.5f;
        rig.sign = sign;
        rig.prop = prop;
        rig.animate = a;
      },
      {.frameSeconds = frameSeconds});
  return rig;
}

TEST(AnimateObject, BobsFromThePropsHeightUpToTwoRangesAboveAndBack) {
  BobRig rig = MakeBobRig(false, true);
  struct Moment {
    int frames;  // since the scene loaded; one cycle is 60 frames
    float y;
  };
  // The bottom is the prop's own height, the top two ranges above it.
  const std::vector<Moment> moments{{1, 3.0f + 0.5f - std::cos(2 * Mathf::PI / 60) * 0.5f},
                                    {15, 3.5f},
                                    {30, 4.0f},
                                    {45, 3.5f},
                                    {90, 4.0f},
                                    {150, 4.0f}};
  int stepped = 0;
  for (const Moment& m : moments) {
    rig.harness->Step(m.frames - stepped);
    stepped = m.frames;
    const Vector3 p = rig.sign->transform().position();
    EXPECT_NEAR(p.y, m.y, 1e-3f) << "after " << m.frames << " frames";
    // Over the prop, not where the sign stood.
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.z, 4);
    EXPECT_GT(rig.animate->timer, 0) << "after " << m.frames << " frames";
    EXPECT_LE(rig.animate->timer, 2 * Mathf::PI + 1e-5f) << "after " << m.frames << " frames";
  }
  // Two and a half cycles in, the phase is half a turn: wrapped once per cycle, not left to grow.
  EXPECT_NEAR(rig.animate->timer, Mathf::PI, 1e-3f);
  EXPECT_LT(Quaternion::Angle(rig.prop->transform().rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f)
      << "the prop turned though rotate is off";
}

TEST(AnimateObject, TurnsThePropAboutItsOwnZByTheFrameTime) {
  struct Case {
    double frameSeconds;
    int frames;  // half a second either way
  };
  for (const Case c : {Case{1.0 / 60.0, 30}, Case{1.0 / 20.0, 10}}) {
    BobRig rig = MakeBobRig(true, false, c.frameSeconds);
    rig.harness->Step(c.frames);
    // 45 degrees about the prop's Z, which its yaw has turned to point along world -X.
    const Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 45);
    EXPECT_LT(Quaternion::Angle(rig.prop->transform().rotation(), expected), 0.05f)
        << "frames of " << c.frameSeconds << " s";
    EXPECT_EQ(rig.sign->transform().position(), (Vector3{-5, 9, 1})) << "the sign moved though move is off";
  }
}

// The spinners turn by a whole number of degrees per second, drawn afresh each frame.
struct SpinCase {
  const char* name;
  std::function<void(GameObject&)> add;
  Vector3 axis;  // the spin is about minus this axis
  int lowest;
  int highestExcluded;
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class Spinners : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spinners, EachFrameTurnsByASpeedDrawnInItsRange) {
  const SpinCase& c = GetParam();
  Ref<GameObject> spinner;
  auto harness = SceneOf([&](Engine& engine) {
    GameObject& object = engine.CreateGameObject(c.name);
    c.add(object);
    spinner = object;
  });
  const float dt = static_cast<float>(harness->frameTime());
  std::set<int> speeds;
  for (int frame = 0; frame < 240; ++frame) {
    const Quaternion before = spinner->transform().rotation();
    harness->Step();
    // The frame's turn in the spinner's own space, as an axis and an angle.
    const Quaternion turn = Quaternion::Inverse(before) * spinner->transform().rotation();
    const Vector3 v{turn.x, turn.y, turn.z};
    const float degrees = 2 * std::atan2(v.magnitude(), std::abs(turn.w)) * Mathf::Rad2Deg;
    const Vector3 spinAxis = (turn.w < 0 ? v * -1.0f : v).normalized();
    EXPECT_GT(Vector3::Dot(spinAxis, c.axis * -1.0f), 0.999f) << "frame " << frame;
    const float perSecond = degrees / dt;
    EXPECT_GE(perSecond, c.lowest - 0.5f) << "frame " << frame;
    EXPECT_LT(perSecond, c.highestExcluded - 0.5f) << "frame " << frame;
    speeds.insert(static_cast<int>(std::lround(perSecond)));
  }
  // The speed jitters over the whole range, not one draw for good.
  EXPECT_GT(speeds.size(), 20u);
  EXPECT_LT(*speeds.begin(), c.lowest + (c.highestExcluded - c.lowest) / 5);
  EXPECT_GT(*speeds.rbegin(), c.highestExcluded - (c.highestExcluded - c.lowest) / 5);
}

INSTANTIATE_TEST_SUITE_P(
    Scenery, Spinners,
    ::testing::Values(SpinCase{"Coin", [](GameObject& o) { o.AddComponent<Cash_Spin>(); }, Vector3::up(), 200, 300},
                      SpinCase{"Fan", [](GameObject& o) { o.AddComponent<Frame_fans>(); }, Vector3::forward(), 200,
                               500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Side_sign_Anim, RunsUpAndDownItsSpanAboutTheCentreAtItsSpeed) {
  struct Case {
    const char* name;
    float height;  // < 0: the default
    float speed;   // < 0: the default
    std::vector<std::pair<double, float>> timesAndHeights;
  };
  const std::vector<Case> cases{
      {"span 2 at speed 1", 2, 1, {{0.5, 4.5f}, {2.0, 6.0f}, {3.0, 5.0f}, {4.0, 4.0f}, {4.5, 4.5f}}},
      // Ten units end to end, one trip each way in 100 s.
      {"defaults", -1, -1, {{25.0, 5.0f}, {50.0, 10.0f}, {75.0, 5.0f}, {100.0, 0.0f}}},
  };
  for (const Case& c : cases) {
    Ref<GameObject> sign;
    auto harness = SceneOf(
        [&](Engine& engine) {
          GameObject& object = engine.CreateGameObject("Sign");
          object.transform().SetPosition({7, -20, -3});
          auto& anim = object.AddComponent<Side_sign_Anim>();
          anim.yCenter = 5;
          if (c.height >= 0) anim.height = c.height;
          if (c.speed >= 0) anim.speed = c.speed;
          sign = object;
        },
        {.frameSeconds = 0.05});
    double stepped = 0;
    for (const auto& [time, y] : c.timesAndHeights) {
      harness->StepSeconds(time - stepped);
      stepped = time;
      const Vector3 p = sign->transform().position();
      EXPECT_NEAR(p.y, y, 1e-3f) << c.name << " at " << time << " s";
      EXPECT_FLOAT_EQ(p.x, 7) << c.name;
      EXPECT_FLOAT_EQ(p.z, -3) << c.name;
    }
  }
}

TEST(SwingingTestObject, SwingsAboutXUpToItsAmplitudeEitherWay) {
  Ref<GameObject> swing;
  // Frames of pi/80 s: with the default rate of 2 the swing peaks after 20 frames.
  auto harness = SceneOf(
      [&](Engine& engine) {
        GameObject& object = engine.CreateGameObject("Swing");
        object.transform().SetEulerAngles({0, 30, 10});
        object.AddComponent<::Test>();
        swing = object;
      },
      {.frameSeconds = Mathf::PI / 80});
  const std::vector<std::pair<int, float>> framesAndAngles{{20, 45}, {40, 0}, {60, -45}, {70, 45 * std::sin(2 * 70 * Mathf::PI / 80)}};
  int stepped = 0;
  for (const auto& [frames, angle] : framesAndAngles) {
    harness->Step(frames - stepped);
    stepped = frames;
    EXPECT_LT(Quaternion::Angle(swing->transform().rotation(), Quaternion::Euler(angle, 0, 0)), 0.05f)
        << "after " << frames << " frames";
  }
}

struct TerrainRig {
  std::unique_ptr<Harness> harness;
  std::shared_ptr<Material> terrain;
};

TerrainRig MakeTerrain(std::uint64_t seed, std::vector<std::shared_ptr<Texture>> textures,
                       std::shared_ptr<Texture> original) {
  TerrainRig rig;
  rig.terrain = std::make_shared<Material>("Terrain");
  rig.terrain->SetMainTexture(original);
  rig.harness = SceneOf(
      [&](Engine& engine) {
        auto& randomizer = engine.CreateGameObject("Terrain").AddComponent<Terrain_ColorRandomizer>();
        randomizer.Terrain_Tex = textures;
        randomizer.Terrain = rig.terrain;
      },
      {.seed = seed});
  rig.harness->Step();
  return rig;
}

TEST(Terrain_ColorRandomizer, GivesTheMaterialOneOfItsTexturesEachAsLikely) {
  const std::vector<std::shared_ptr<Texture>> textures{std::make_shared<Texture>("Sand", 2, 2),
                                                       std::make_shared<Texture>("Moss", 2, 2),
                                                       std::make_shared<Texture>("Clay", 2, 2)};
  std::vector<int> picked(textures.size(), 0);
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    TerrainRig rig = MakeTerrain(seed, textures, std::make_shared<Texture>("Original", 2, 2));
    const auto& chosen = rig.terrain->GetTexture("_MainTex");
    int index = -1;
    for (std::size_t i = 0; i < textures.size(); ++i) {
      if (chosen == textures[i]) index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0) << "seed " << seed << " left the terrain with " << (chosen ? chosen->name() : "nothing");
    ++picked[static_cast<std::size_t>(index)];
  }
  // The last one too: the draw's upper bound is the list's length, excluded.
  for (std::size_t i = 0; i < textures.size(); ++i) {
    EXPECT_GE(picked[i], 10) << textures[i]->name() << " picked " << picked[i] << " times in 60";
  }
}

TEST(Terrain_ColorRandomizer, AnEmptyListLeavesTheTerrainAsItWasAndSaysSo) {
  const auto original = std::make_shared<Texture>("Original", 2, 2);
  TerrainRig rig = MakeTerrain(1, {}, original);
  EXPECT_EQ(rig.terrain->mainTexture(), original);
  int lines = 0;
  for (const std::string& line : rig.harness->Log()) {
    if (line.find("Terrain_ColorRandomizer") != std::string::npos) ++lines;
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
